#include "game/tables/ProgressGrid.h"

#include <nlohmann/json.hpp>

#include "game/classes/Score2.h"
#include "game/tables/gridJson.h"

namespace lumidor {

ProgressGrid::ProgressGrid() { cells_.set(1, 1, 1); }

ProgressGrid ProgressGrid::load(Score2& tables) {
  ProgressGrid grid;
  // Score2 hands back 3 rows of 15 whole numbers; anything else plays on with the first grid.
  if (auto cells = gridFromJson(tables.loadTable(kLevelFile))) grid.cells_ = *cells;
  // World 2 opens where world 1 ends: files saved before world 2 existed hold its row as
  // zeros, and the first level there is open all the same. The next save keeps it.
  if (grid.unlocked(1, kLastOfWorld1)) grid.unlock(2, 1);
  return grid;
}

bool ProgressGrid::save(Score2& tables) const {
  return tables.saveTable(gridToJson(cells_), kLevelFile);
}

bool ProgressGrid::unlockLevel(Score2& tables, int world, int level) {
  ProgressGrid grid = load(tables);
  return grid.unlock(world, level) && grid.save(tables);
}

}  // namespace lumidor
