/*
 * Reads and writes the cells of a fixed grid; both accessors pass one bounds check before they
 * subtract 1 to index the array.
 */
#include "game/tables/TableGrid.h"

#include <cstddef>

namespace lumidor {

namespace {

bool inside(int world, int level) {
  return world >= 1 && world <= TableGrid::kWorlds && level >= 1 && level <= TableGrid::kLevels;
}

}  // namespace

int TableGrid::at(int world, int level) const {
  if (!inside(world, level)) return 0;
  return cells_[static_cast<std::size_t>(world - 1)][static_cast<std::size_t>(level - 1)];
}

bool TableGrid::set(int world, int level, int value) {
  if (!inside(world, level)) return false;
  // World 2, level 1 lands in cells_[1][0].
  cells_[static_cast<std::size_t>(world - 1)][static_cast<std::size_t>(level - 1)] = value;
  return true;
}

}  // namespace lumidor
