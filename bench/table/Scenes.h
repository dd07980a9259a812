#pragma once

// The scenes the table measures, one row each, by the game's own scene names.

#include <vector>

namespace table {

struct SceneRow {
  const char* name;  // the scene to enter
  bool level;        // the hero moves in the measured frames
  /// The level's committed winning replay (tests/replays/NAME.replay) drives the hero; null:
  /// the table's own walk (left and back, a jump now and then).
  const char* replay;
  /// The heavy scrolling levels: their whole frame (update and draw) is held to the budget.
  bool scrolling;
};

const std::vector<SceneRow>& sceneRows();

}  // namespace table
