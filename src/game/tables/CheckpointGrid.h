#pragma once

#include "game/classes/Score2.h"
#include "game/tables/TableGrid.h"

namespace lumidor {

/// Which levels' checkpoints have been passed (1 = passed), as "checkpoint.json" keeps them.
/// Only level 13 and its sub-level use a cell (see mundo01/checkpoint.h).
class CheckpointGrid {
 public:
  /// The saved grid (created all 0 when there is none yet).
  static CheckpointGrid load(Score2& tables);
  /// True when written.
  bool save(Score2& tables) const;
  /// save() made ready now, to be committed later through `tables` without allocating.
  Score2::ReadySave readySave(Score2& tables) const;

  /// 0 outside the grid.
  int at(int world, int level) const { return cells_.at(world, level); }
  /// False, with nothing changed, outside the grid.
  bool set(int world, int level, int value) { return cells_.set(world, level, value); }

  bool operator==(const CheckpointGrid&) const = default;

 private:
  TableGrid cells_;
};

}  // namespace lumidor
