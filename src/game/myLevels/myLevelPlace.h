#pragma once

// Where a player's finished level sits in the game: played from the My levels page, to which
// Next leads back; it earns no points and unlocks nothing.

#include <string>

#include "game/levelFiles/fileLevel.h"

namespace lumidor {

class Game;

/// The My levels page's scene.
inline constexpr const char* kMyLevelsScene = "myLevels";

inline LevelPlace myLevelPlace(const std::string& scene) {
  return LevelPlace{.sceneName = scene, .nextPhase = kMyLevelsScene};
}

/// Makes `scene` the level `plan`, played in that place.
void registerMyLevel(Game& game, const std::string& scene, const LevelPlan& plan);

}  // namespace lumidor
