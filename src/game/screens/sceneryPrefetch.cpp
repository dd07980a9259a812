#include "game/screens/sceneryPrefetch.h"

#include "engine/display/Assets.h"
#include "game/Game.h"

namespace lumidor {

void prefetchScenery(Game& game, const std::string& scene) {
  const auto dot = scene.rfind('.');
  const std::string level = dot == std::string::npos ? scene : scene.substr(dot + 1);
  if (level.rfind("fase", 0) != 0) return;
  game.engine.assets.prefetch("img/" + level);
}

}  // namespace lumidor
