#pragma once

// What a player's level file is called in the game: a scene name and a best run's name made
// from its file name alone (never from anything the file says), safe in any file name.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace lumidor {

/// The player's levels' folder in the documents folder, and what its level files end in.
inline constexpr const char* kMyLevelsFolder = "levels";
inline constexpr const char* kLevelFileSuffix = ".json";
/// The scene of "levels/NAME.json" is this prefix and a short safe form of NAME.
inline constexpr const char* kMyLevelScenePrefix = "mylevels.";

/// "levels/jump_over.json" -> "mylevels.jump_over". A NAME with other characters than
/// a-z, 0-9 and "_", or a long one, keeps the first of those and is told apart by eight hex
/// digits of a hash of the whole name ("My Level!.json" -> "mylevels.yevel_" and the hash).
/// "" for a file not ending in ".json".
std::string myLevelScene(const std::filesystem::path& levelFile);

/// 64-bit FNV-1a of some bytes: cheap, and any edit of a level file changes it.
std::uint64_t fnv1a64(std::string_view bytes);

}  // namespace lumidor
