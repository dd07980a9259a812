#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumidor {

/// One level of a whole-world run: the frames of play it took, its defeats included.
struct WorldSplit {
  std::string scene;
  std::uint64_t time = 0;
};

/// The best whole-world run of one world, kept as "runs/best-world-WORLD.json":
///
///   {"world":"mundo01","version":"0.3.0","time":9000,
///    "splits":[{"scene":"mundo01.fase1","time":472}, ...],
///    "bestSegments":[470, ...]}
///
/// `time` is the sum of the splits; `bestSegments` holds, level by level, the least any
/// finished world run took there. The file is a player's: read it as untrusted text.
struct WorldRecord {
  std::string world;
  std::string version;
  std::vector<WorldSplit> splits;
  std::vector<std::uint64_t> bestSegments;

  std::uint64_t time() const;
  std::uint64_t sumOfBest() const;
  /// The same levels in the same order: the two runs can be compared split by split.
  bool sameRoute(const std::vector<WorldSplit>& other) const;
};

/// A run longer than this (frames) is no run this game kept.
inline constexpr std::uint64_t kMaxWorldFrames = 30ull * 60 * 60 * 100;
inline constexpr std::size_t kMaxWorldSplits = 64;

std::string formatWorldRecord(const WorldRecord& record);
/// False with one short printable line in `error` when the text is not such a record.
bool parseWorldRecord(std::string_view text, WorldRecord& out, std::string& error);

}  // namespace lumidor
