#pragma once

#include "engine/input/Bindings.h"

namespace eng::test {

/// A keyboard table for engine tests, laid out as a game would: arrows hold "left", "right"
/// and "jump" when bound and move the focus otherwise, Space holds "jump" or presses the
/// focus, Enter presses it, Escape is the back key.
inline Bindings testBindings() {
  return {
      {"left", "left", "left", 1, -1, 0, false},
      {"a", "left", "left", 1, 0, 0, false},
      {"right", "right", "right", 1, 1, 0, false},
      {"d", "right", "right", 1, 0, 0, false},
      {"up", "up", "jump", 0, 0, -1, false},
      {"space", "space", "jump", 0, 0, 0, true},
      {"down", "down", "", 0, 0, 1, false},
      {"enter", "enter", "", 0, 0, 0, true},
      {"escape", "back"},
      {"back", "back"},
  };
}

}  // namespace eng::test
