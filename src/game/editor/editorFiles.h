#pragma once

// Where the editor keeps the player's levels: "levels/NAME.json" in the documents folder, each
// saved atomically, and the game's own pictures a level may show.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "game/levelFiles/levelFile.h"

namespace lumidor {

/// The folder under the documents folder.
inline constexpr const char* kLevelsFolder = "levels";

/// A level's name is its file's: letters, digits, '-' and '_', 1 to 40 of them.
inline constexpr std::size_t kLongestLevelName = 40;
bool levelNameOk(const std::string& name);
/// "levels/NAME.json" under `documents`.
std::filesystem::path levelPath(const std::filesystem::path& documents, const std::string& name);
/// The first "levelN" with no file yet.
std::string freeLevelName(const std::filesystem::path& documents);
/// The names of the saved levels, sorted.
std::vector<std::string> savedLevelNames(const std::filesystem::path& documents);

/// Writes `plan` as "levels/NAME.json" (temp file and rename); false with the reason in `why`.
bool saveLevel(const std::filesystem::path& documents, const std::string& name,
               const LevelPlan& plan, std::string& why);

/// A picture of the game's with the size it is drawn at (half its pixels, as the art is made).
struct PictureChoice {
  std::string file;  ///< "img/..."
  float w, h;
};
/// Every picture under `assetDir`/img, sorted by name.
std::vector<PictureChoice> gamePictures(const std::filesystem::path& assetDir);

}  // namespace lumidor
