/*
 * Each call loads the whole grid afresh from the tables, touches one cell and keeps no copy.
 */
#include "game/mundo01/checkpoint.h"

#include "game/tables/CheckpointGrid.h"

namespace lumidor {

bool Checkpoint::reached(Score2& tables) const {
  return CheckpointGrid::load(tables).at(world, level) == 1;
}

bool Checkpoint::write(Score2& tables, int value) const {
  CheckpointGrid grid = CheckpointGrid::load(tables);
  // A cell that set refuses skips the save, so the result is false.
  return grid.set(world, level, value) && grid.save(tables);
}

Score2::ReadySave Checkpoint::ready(Score2& tables, int value) const {
  CheckpointGrid grid = CheckpointGrid::load(tables);
  if (!grid.set(world, level, value)) return {};
  return grid.readySave(tables);
}

}  // namespace lumidor
