#include "game/mundo01/checkpoint.h"

#include <nlohmann/json.hpp>

#include "game/classes/Score2.h"

namespace lumidor {

namespace {

/// The cell of `grid`, or null when the grid does not reach it.
nlohmann::json* cellOf(nlohmann::json& grid, int world, int level) {
  const auto row = static_cast<std::size_t>(world - 1);
  const auto col = static_cast<std::size_t>(level - 1);
  if (!grid.is_array() || row >= grid.size() || !grid[row].is_array() || col >= grid[row].size())
    return nullptr;
  return &grid[row][col];
}

}  // namespace

bool Checkpoint::reached(Score2& tables) const {
  nlohmann::json grid = tables.loadCheckpoint(kCheckpointFile);
  const nlohmann::json* cell = cellOf(grid, world, level);
  return cell && cell->is_number_integer() && *cell == 1;
}

bool Checkpoint::write(Score2& tables, int value) const {
  nlohmann::json grid = tables.loadCheckpoint(kCheckpointFile);
  if (!cellOf(grid, world, level)) grid = Score2::defaultCheckpoint();
  *cellOf(grid, world, level) = value;
  return tables.saveCheckpoint(grid, kCheckpointFile);
}

}  // namespace lumidor
