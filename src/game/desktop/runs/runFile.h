#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/input/Replay.h"
#include "game/desktop/settings/Settings.h"

namespace lumidor {

/// One kept run: a replay (tests/replays/README.md) whose comment lines at the top say what it
/// is, and whose last comment lines carry the hero's centre on every frame of play, so that a
/// ghost can follow it without a second physics world:
///
///   # scene: mundo01.fase5
///   # expect: win
///   # frames: 402         how long a replay of it may run (its frames and a tail)
///   # version: 0.3.0
///   # seed: 1
///   # time: 300           frames of play to the end (paused frames not counted)
///   # keys: left a right d up space r none ...   two a key action (older: one each)
///   # pad: pad_left stick_left pad_right stick_right pad_a - ...   two a pad action, "-": none
///   # sec: 40             the clock it started from (the sub-level)
///   # speed: 100          the game speed it was played at (percent; the slowest it went)
///   # stale: yes          it no longer reaches its end on this version
///   12 key right down
///   ...
///   # ghost: 10 10 10 10.3 ...      x y pairs, one pair per frame of play
///
/// Every file is one a player's folder holds: read it as untrusted text.
struct RunInfo {
  std::string scene;
  bool win = false;
  std::uint64_t frames = 0;
  std::string version;
  std::uint32_t seed = 1;
  std::uint64_t time = 0;
  std::optional<KeyMap> keys;
  std::optional<PadMap> pad;  ///< older files have none: the default buttons
  std::optional<int> sec;
  int speed = 100;  ///< older files have no speed line: full speed
  bool stale = false;
};

struct RunFile {
  RunInfo info;
  std::vector<eng::ReplayStep> steps;
  std::vector<eng::Vec2> ghost;
};

/// A run this long (frames of play) keeps its ghost for that long only.
inline constexpr std::size_t kMaxGhostFrames = 30 * 60 * 10;
/// Frames a replay of a run may go on after its last frame of play.
inline constexpr std::uint64_t kRunTailFrames = 90;

/// The comment lines at the top of a run file (each ends in a newline).
std::string runHeader(const RunInfo& info);
/// A whole run file: the header, the replay's lines, then the ghost.
std::string formatRun(const RunInfo& info, const std::string& inputLines, const eng::Vec2* ghost,
                      std::size_t ghostCount);
/// The header of a recording made with --record: the scene it started in, this version, the
/// seed and the frames it ran, and the level file it played, if any ("# level: PATH").
std::string recordingHeader(const std::string& scene, std::uint32_t seed, std::uint64_t frames,
                            const std::filesystem::path& level = {});
/// The level file a recording's header names, if it names one.
std::optional<std::filesystem::path> recordedLevel(const std::filesystem::path& recording);

/// Reads a run file. False with one short printable line in `error` ("line 3: bad seed 'x'")
/// when it is not one: a bad replay line, a missing or bad header field, a bad ghost.
bool parseRun(std::string_view text, RunFile& out, std::string& error);

}  // namespace lumidor
