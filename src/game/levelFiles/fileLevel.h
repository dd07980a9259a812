#pragma once

// A level read from a file, played through the same skeleton as world 1's levels.

#include <memory>
#include <optional>
#include <string>

#include "engine/scene/Scene.h"
#include "game/levelFiles/levelFile.h"

namespace lumidor {

class Game;

/// Where a file's level sits in the game: its scene's name, where Next leads, and what a win
/// earns. A file says none of this itself.
struct LevelPlace {
  std::string sceneName;
  std::string nextPhase;
  std::optional<int> points;
  std::optional<LevelSettings::Cell> progressCell;
  std::string mapScene = "mapaFases";  ///< where the pause overlay's map icon leads
};

/// A file played on its own (--level): it earns and unlocks nothing, Next leads to the menu.
inline const LevelPlace kPlayedFile{.sceneName = "levelFile", .nextPhase = "mainMenu"};

std::unique_ptr<eng::Scene> makeFileLevel(Game& game, const LevelPlan& plan,
                                          const LevelPlace& place);

}  // namespace lumidor
