#include "game/screens/sceneryPrefetch.h"

#include "engine/display/Assets.h"
#include "game/Game.h"
#include "game/levelFiles/world2.h"

namespace lumidor {

void prefetchScenery(Game& game, const std::string& scene) {
  const auto dot = scene.rfind('.');
  const std::string level = dot == std::string::npos ? scene : scene.substr(dot + 1);
  if (level.rfind("fase", 0) != 0) return;
  // World 2's pictures have a folder of their own per level.
  const bool world2 = scene.starts_with(kWorld2Prefix);
  game.engine.assets.prefetch((world2 ? "img/world2/" : "img/") + level);
}

}  // namespace lumidor
