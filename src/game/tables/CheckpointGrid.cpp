#include "game/tables/CheckpointGrid.h"

#include <nlohmann/json.hpp>

#include "game/classes/Score2.h"
#include "game/tables/gridJson.h"

namespace lumidor {

CheckpointGrid CheckpointGrid::load(Score2& tables) {
  CheckpointGrid grid;
  // Score2 hands back 3 rows of 15 whole numbers; anything else plays on with all 0.
  if (auto cells = gridFromJson(tables.loadCheckpoint(kCheckpointFile))) grid.cells_ = *cells;
  return grid;
}

bool CheckpointGrid::save(Score2& tables) const {
  return tables.saveCheckpoint(gridToJson(cells_), kCheckpointFile);
}

Score2::ReadySave CheckpointGrid::readySave(Score2& tables) const {
  return tables.readyCheckpoint(gridToJson(cells_), kCheckpointFile);
}

}  // namespace lumidor
