#pragma once

// The player's levels as the My levels page lists them: the finished ones (their proof holds)
// and the bad files, which show as unavailable. A level not yet won by its maker is left out.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/levelFiles/levelFile.h"

namespace lumidor {

struct ShelvedLevel {
  std::string title;              ///< the file's name without ".json", made printable
  std::string scene;              ///< "mylevels.NAME" (see myLevelScene)
  std::optional<LevelPlan> plan;  ///< none: unavailable
  std::string problem;            ///< then the one line naming the file and the field
};

/// The page lists at most this many; a folder holding more is looked through this far only.
inline constexpr std::size_t kMaxShelved = 200;
inline constexpr std::size_t kMaxFolderEntries = 2000;

/// The levels in `folder` ("levels/" of the documents folder) by file name; pictures are looked
/// for under `assetDir`. A missing folder is an empty shelf.
std::vector<ShelvedLevel> shelveLevels(const std::filesystem::path& folder,
                                       const std::filesystem::path& assetDir);

}  // namespace lumidor
