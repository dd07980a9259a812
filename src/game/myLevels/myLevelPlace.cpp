/*
 * Registers a scene factory that keeps its own copies of the plan and scene name, so it can
 * outlive the caller's.
 */
#include "game/myLevels/myLevelPlace.h"

#include "game/Game.h"

namespace lumidor {

void registerMyLevel(Game& game, const std::string& scene, const LevelPlan& plan) {
  game.registerScene(
      scene, [plan, scene](Game& g) { return makeFileLevel(g, plan, myLevelPlace(scene)); });
}

}  // namespace lumidor
