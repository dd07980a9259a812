// Whether a person can play a winning replay: the timing window of each of its moves and the
// inputs that lose when moved alone by a frame or two.
//
//   lumidor_route --check tests/replays/fase5-person.replay --min-window 6
//
// A person plays in moves: the hero waits at a safe spot with nothing held, then goes. The
// replay is split into moves at every stretch of `gap` frames with no control held; each move
// is shifted, together with everything after it, by 1, 2, ... `reach` frames later and
// earlier: its window is the span of shifts that still win (a move cannot start on or before
// the input before it). Each input is also moved alone by one and two frames, staying between
// the inputs of its own control. A run wins when the level hands the result screen the win
// marking.
//
// The world is never run twice up to the same point: one run plays the replay as written and
// forks, at the frame before each changed replay first differs from it, a run that plays the
// changed replay from there.

#pragma once

#include <filesystem>

namespace lumidor::route {

struct CheckOptions {
  std::filesystem::path replay;
  /// Where a replay's `# data:` folders are (default: "data" beside the replay).
  std::filesystem::path dataRoot;
  std::filesystem::path assets;  ///< empty: the source tree's
  /// Exit 1 when a move's window is under this or an input loses moved alone by one frame
  /// (0: only report).
  int minWindow = 0;
  int gap = 3;     ///< frames with nothing held that end a move
  int reach = 12;  ///< the largest shift of a move, each way
  /// Also move each input alone by two frames (reported, never a failure).
  bool twoFrames = true;
  int workers = 3;  ///< runs at once
};

/// Plays the replay and its changes, prints one line for the replay and one per move, and
/// returns the exit status: 0 it passes, 1 it does not win or misses `minWindow`, 2 it cannot
/// be read.
int checkRoute(const CheckOptions& options);

}  // namespace lumidor::route
