#include "game/keyBindings.h"

namespace lumidor {

namespace {
constexpr int kDirections = 1;  // left and right exclude each other
}  // namespace

eng::Bindings keyBindings() {
  using B = eng::Binding;
  auto left = [](const char* input, bool navigates) {
    return B{input, "left", "left", kDirections, navigates ? -1 : 0, 0, false};
  };
  auto right = [](const char* input, bool navigates) {
    return B{input, "right", "right", kDirections, navigates ? 1 : 0, 0, false};
  };
  return {
      // Keyboard.
      left("left", true),
      left("a", false),
      right("right", true),
      right("d", false),
      B{"up", "up", "jump", 0, 0, -1, false},
      B{"w", "up", "jump"},
      B{"space", "space", "jump", 0, 0, 0, true},
      B{"down", "down", "", 0, 0, 1, false},
      B{"enter", "enter", "", 0, 0, 0, true},
      B{"escape", kBackKey},
      B{"backspace", kBackKey},
      B{"back", kBackKey},
      B{"r", kRetryKey},
      // Gamepad: d-pad and left stick steer and navigate, A jumps and presses, B and Start go
      // back, Y retries.
      left("pad_left", true),
      left("stick_left", true),
      right("pad_right", true),
      right("stick_right", true),
      B{"pad_up", "up", "", 0, 0, -1, false},
      B{"stick_up", "up", "", 0, 0, -1, false},
      B{"pad_down", "down", "", 0, 0, 1, false},
      B{"stick_down", "down", "", 0, 0, 1, false},
      B{"pad_a", "pad_a", "jump", 0, 0, 0, true},
      B{"pad_b", kBackKey},
      B{"pad_start", kBackKey},
      B{"pad_back", kBackKey},
      B{"pad_y", kRetryKey},
      // The window lost the focus: a level pauses.
      B{"focus_lost", kPauseKey},
  };
}

eng::ListenerId onBackKey(eng::Events& events, std::function<void()> act) {
  return events.addKey([act = std::move(act)](const eng::KeyEvent& e) {
    if (e.keyName != kBackKey) return false;
    if (e.phase == eng::KeyPhase::Down) act();
    return true;
  });
}

}  // namespace lumidor
