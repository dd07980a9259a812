#pragma once

// A player's level counts as finished once its maker has won it: that win is kept beside the
// level file as its proof ("levels/NAME.proof.replay", a kept run with its ghost), with a hash
// of the level file's bytes it was won on. Any change to the file leaves the hash behind, and
// the level is not finished until it is won again.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumidor {

class Game;

/// "levels/NAME.json" -> "levels/NAME.proof.replay".
std::filesystem::path proofPath(const std::filesystem::path& levelFile);
/// The proof's first line: "# level: fnv1a64 0123456789abcdef" for the level file's bytes.
std::string proofLevelLine(std::string_view levelBytes);

/// Keeps `runText`, a winning play of the level file at `levelFile` (as Runs keeps a run, see
/// Runs::lastRun), as that level's proof. The run is played again on the file as it is now
/// first: a run that does not win there is no proof. False, with one line said and in `why`,
/// when it is not kept (a bad or changed file, a run that does not win, a folder that refuses
/// the save); an earlier proof stays then.
bool recordProof(Game& game, const std::filesystem::path& levelFile, const std::string& runText,
                 std::string& why);
bool recordProof(Game& game, const std::filesystem::path& levelFile, const std::string& runText);

/// Whether the level file's bytes are those its proof was won on.
bool proofHolds(std::string_view levelBytes, const std::filesystem::path& levelFile);

}  // namespace lumidor
