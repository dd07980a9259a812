#pragma once

// Where the game's pictures and sounds are, for a developer build, an unpacked archive and an
// installed package alike.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace lumidor {

struct AssetSearch {
  std::optional<std::filesystem::path> flag;  ///< --assets DIR
  std::optional<std::filesystem::path> env;   ///< $LUMIDOR_ASSETS
  std::filesystem::path binaryDir;            ///< the folder holding the binary
  std::string appId;                          ///< the installed data folder's name
  std::filesystem::path sourceTree;           ///< the developer build's assets
};

struct AssetChoice {
  std::optional<std::filesystem::path> dir;  ///< the first folder that holds the assets
  std::string error;                         ///< otherwise, one line saying where it looked
};

/// A folder holds the assets when it has both img/ and sounds/.
bool holdsAssets(const std::filesystem::path& dir);

/// Looks in this order: --assets, $LUMIDOR_ASSETS, beside the binary (assets/), the installed
/// data folder (../share/<appId> from the binary), the source tree. A folder named by the flag
/// or the variable must hold the assets: the player asked for it, so it is not skipped.
AssetChoice findAssets(const AssetSearch& search);

}  // namespace lumidor
