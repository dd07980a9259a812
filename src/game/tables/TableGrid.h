#pragma once

#include <array>

namespace lumidor {

/// The layout both saved grids share: row W is world W, column N is level N, both counted
/// from 1 as the maps and the levels count them.
class TableGrid {
 public:
  static constexpr int kWorlds = 3;
  static constexpr int kLevels = 15;

  /// The cell of world `world`, level `level`; 0 outside the grid.
  int at(int world, int level) const;
  /// Sets one cell; false, with nothing changed, outside the grid.
  bool set(int world, int level, int value);

  bool operator==(const TableGrid&) const = default;

 private:
  std::array<std::array<int, kLevels>, kWorlds> cells_{};
};

}  // namespace lumidor
