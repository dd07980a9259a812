#pragma once

// World 2: its levels are files, levels/world2/faseN.json under the assets, each played as the
// scene "mundo02.faseN". A level whose file is missing simply is not there: its button stays
// locked.

#include <filesystem>
#include <string>
#include <string_view>

#include "game/levelFiles/fileLevel.h"

namespace lumidor {

class Game;

inline constexpr int kWorld2Levels = 15;
inline constexpr const char* kWorld2Prefix = "mundo02.fase";
/// The end-of-world screen, where the last level's Next leads.
inline constexpr const char* kWorld2EndScene = "mundo02.fase16";
inline constexpr const char* kWorld2MapScene = "mapaFases2";

/// "mundo02.faseN".
std::string world2Scene(int n);
/// N of "mundo02.faseN" for N = 1 .. kWorld2Levels; 0 for any other name.
int world2Level(std::string_view scene);
/// The folder of world 2's level files under an asset folder.
std::filesystem::path world2Folder(const std::filesystem::path& assetDir);
/// Level N's file in that folder.
std::filesystem::path world2File(const std::filesystem::path& folder, int n);

/// Where level N sits: Next leads to level N + 1 (the end screen after the last), a win opens
/// the next button of the map's second row and scores 150 + 10 N.
LevelPlace world2Place(int n);

/// Registers a scene for every level file of `folder`. A file that is refused gets its one
/// line and stays out (kept in Game::refusedLevels, for the map to show it unavailable); a
/// missing one stays out without a word (not made yet). Returns the levels registered.
int registerWorld2(Game& game, const std::filesystem::path& folder);

}  // namespace lumidor
