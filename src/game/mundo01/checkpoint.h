#pragma once

#include "game/classes/Score2.h"

namespace lumidor {

/// One level's cell of the checkpoint grid ("checkpoint.json", row 1 = world 1, column N =
/// level N; 1 = reached). Only level 13 and its sub-level use one.
///
/// A file that cannot be read never stops the game: Score2 moves it aside with one console line
/// and puts a sound grid in its place (the last good copy, else all 0), so a damaged file
/// starts the level at its beginning. A folder that refuses writes keeps the cell in memory for
/// the run.
struct Checkpoint {
  int world = 1;
  int level = 13;

  /// True when the cell holds exactly 1; any other value counts as not reached.
  bool reached(Score2& tables) const;
  /// Loads the whole grid, sets the one cell, saves the whole grid. False when the save failed
  /// (the cell is then kept in memory).
  bool write(Score2& tables, int value) const;
  /// write() made ready now from the grid as saved, for a level that reaches its checkpoint
  /// in a frame that must not allocate: commit it through Score2::commit. Not pending outside
  /// the grid.
  Score2::ReadySave ready(Score2& tables, int value) const;
};

/// Level 13's exit and its sub-level's goal.
inline constexpr Checkpoint kLevel13Checkpoint{};

}  // namespace lumidor
