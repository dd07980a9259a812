#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/input/Events.h"

namespace eng {

/// One scripted input, expanded from a replay line (a tap is two steps, a key without a phase
/// is a down and an up).
struct ReplayStep {
  enum class Kind { Press, Release, Touch, Key } kind = Kind::Key;
  std::uint64_t frame = 0;
  std::string name;  ///< control name (press, release) or key name (key)
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
  int id = 1;
  KeyPhase keyPhase = KeyPhase::Down;
};

/// The last frame a replay may name: an hour of play, so a headless run without --frames
/// always ends soon after it.
inline constexpr std::uint64_t kMaxReplayFrame = 30 * 60 * 60;
/// A replay file larger than this is refused (the longest real ones are a few KB).
inline constexpr std::size_t kReplayFileLimit = 1024 * 1024;

/// Reads a replay (format: tests/replays/README.md) into steps in frame order. A malformed
/// line gives "replay:LINE: why" in `error` (any word it echoes quoted and cut short), returns
/// false and leaves `steps` empty.
bool parseReplay(std::istream& in, std::vector<ReplayStep>& steps, std::string& error);
/// The same from a file, which must be a regular file of at most kReplayFileLimit bytes (a
/// FIFO, a device or a folder is refused without blocking): otherwise "replay: cannot open
/// 'FILE' (why)".
bool loadReplayFile(const std::filesystem::path& file, std::vector<ReplayStep>& steps,
                    std::string& error);

}  // namespace eng
