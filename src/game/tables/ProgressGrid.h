#pragma once

#include "game/tables/TableGrid.h"

namespace lumidor {

class Score2;

/// Which levels are unlocked, as "level.json" keeps them. Levels are only ever unlocked: the
/// file never loses a 1 this run has seen (Score2 sees to that).
class ProgressGrid {
 public:
  /// World 1's end screen: its button opens with the last level's win, and so does world 2.
  static constexpr int kLastOfWorld1 = 14;

  /// The first start's grid: world 1, level 1 open, every other level locked.
  ProgressGrid();

  /// The saved grid (created with the first start's grid when there is none yet).
  static ProgressGrid load(Score2& tables);
  /// True when written.
  bool save(Score2& tables) const;
  /// A goal's update: loads the grid, unlocks the one level and saves the whole grid again.
  /// True when written.
  static bool unlockLevel(Score2& tables, int world, int level);

  bool unlocked(int world, int level) const { return cells_.at(world, level) == 1; }
  /// False, with nothing changed, for a level outside the grid.
  bool unlock(int world, int level) { return cells_.set(world, level, 1); }

  bool operator==(const ProgressGrid&) const = default;

 private:
  TableGrid cells_;
};

}  // namespace lumidor
