#include "game/desktop/keyBindings.h"

#include <algorithm>

namespace lumidor {

namespace {
constexpr int kDirections = 1;  // left and right exclude each other
}  // namespace

namespace {

/// Gives the binding `action`'s part on the keyboard (Confirm's presses the focus beside another
/// action's).
void addKeyRole(eng::Binding& b, KeyAction action) {
  if (action == KeyAction::Confirm) {
    b.pressesFocus = true;
    return;
  }
  const eng::Binding role = actionBinding(action, b.input);
  b.key = role.key;
  b.control = role.control;
  b.group = role.group;
}

}  // namespace

eng::Bindings keyBindings(const KeyMap& keys) {
  eng::Bindings table = keyBindings();
  const KeyMap defaults = Settings::defaultKeys();
  // Every key a moved slot left or took is made anew from the actions that hold it now; it keeps
  // its focus moves (an arrow still moves the focus), and a key left with nothing to do goes.
  std::vector<std::string> touched;
  for (int a = 0; a < kKeyActions; ++a)
    for (int s = 0; s < kKeySlots; ++s) {
      if (keys[a][s] == defaults[a][s]) continue;
      for (const std::string* in : {&defaults[a][s], &keys[a][s]})
        if (!in->empty() && std::find(touched.begin(), touched.end(), *in) == touched.end())
          touched.push_back(*in);
    }
  for (const std::string& input : touched) {
    auto it = std::find_if(table.begin(), table.end(),
                           [&input](const eng::Binding& b) { return b.input == input; });
    eng::Binding made{input};
    if (it != table.end()) {
      made.focusDx = it->focusDx;
      made.focusDy = it->focusDy;
    }
    for (int a = 0; a < kKeyActions; ++a)
      for (const std::string& in : keys[a])
        if (in == input) addKeyRole(made, static_cast<KeyAction>(a));
    const bool idle = made.key.empty() && made.control.empty() && !made.pressesFocus &&
                      made.focusDx == 0 && made.focusDy == 0;
    if (it == table.end()) {
      if (!idle) table.push_back(std::move(made));
    } else if (idle) {
      table.erase(it);
    } else {
      *it = std::move(made);
    }
  }
  return table;
}

namespace {

/// Takes `action`'s part off the binding (the input keeps any other action's part and its
/// focus moves).
void stripPadRole(eng::Binding& b, PadAction action) {
  switch (action) {
    case PadAction::Left:
    case PadAction::Right:
      b.control.clear();
      b.group = 0;
      b.key.clear();
      break;
    case PadAction::Jump:
      b.control.clear();
      break;
    case PadAction::Confirm:
      b.pressesFocus = false;
      break;
    case PadAction::Retry:
    case PadAction::Back:
    case PadAction::Watch:
      b.key.clear();
      break;
  }
}

void addPadRole(eng::Binding& b, PadAction action) {
  switch (action) {
    case PadAction::Left:
    case PadAction::Right: {
      const bool left = action == PadAction::Left;
      b.key = left ? "left" : "right";
      b.control = b.key;
      b.group = kDirections;
      break;
    }
    case PadAction::Jump:
      b.control = "jump";
      break;
    case PadAction::Confirm:
      b.pressesFocus = true;
      break;
    case PadAction::Retry:
      b.key = kRetryKey;
      break;
    case PadAction::Back:
      b.key = kBackKey;
      break;
    case PadAction::Watch:
      b.key = kWatchKey;
      break;
  }
}

}  // namespace

eng::Bindings keyBindings(const KeyMap& keys, const PadMap& pad) {
  eng::Bindings table = keyBindings(keys);
  const PadMap defaults = Settings::defaultPad();
  auto at = [&table](const std::string& input) -> eng::Binding& {
    auto it = std::find_if(table.begin(), table.end(),
                           [&input](const eng::Binding& b) { return b.input == input; });
    if (it != table.end()) return *it;
    return table.emplace_back(eng::Binding{input});
  };
  // As with the keys: every moved slot leaves its default button first (the d-pad and the
  // stick still move the focus), then each takes its new one.
  for (int a = 0; a < kPadActions; ++a)
    for (int s = 0; s < kPadSlots; ++s)
      if (pad[a][s] != defaults[a][s] && !defaults[a][s].empty())
        stripPadRole(at(defaults[a][s]), static_cast<PadAction>(a));
  for (int a = 0; a < kPadActions; ++a)
    for (int s = 0; s < kPadSlots; ++s)
      if (pad[a][s] != defaults[a][s] && !pad[a][s].empty())
        addPadRole(at(pad[a][s]), static_cast<PadAction>(a));
  return table;
}

eng::Bindings keyBindings(const Settings& settings) {
  eng::Bindings table = keyBindings(settings.keys(), settings.pad());
  if (!settings.pauseOnFocusLoss()) {
    std::erase_if(table, [](const eng::Binding& b) { return b.input == "focus_lost"; });
  }
  return table;
}

eng::Binding actionBinding(KeyAction action, const std::string& input) {
  switch (action) {
    case KeyAction::Left:
      return {input, "left", "left", kDirections};
    case KeyAction::Right:
      return {input, "right", "right", kDirections};
    case KeyAction::Jump:
      return {input, "up", "jump"};
    case KeyAction::Back:
      return {input, kBackKey};
    case KeyAction::Watch:
      return {input, kWatchKey};
    case KeyAction::Confirm:
      return {input, "", "", 0, 0, 0, true};
    case KeyAction::Retry:
      break;
  }
  return {input, kRetryKey};
}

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
      B{"x", kWatchKey},
      // Gamepad (the player's own buttons: keyBindings(keys, pad)): d-pad and left stick steer
      // and navigate, A jumps and presses, B and Start go back, Y retries, X watches.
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
      B{"pad_x", kWatchKey},
      // The window lost the focus, or the pad in use was unplugged: a level pauses.
      B{"focus_lost", kPauseKey},
      B{"pad_lost", kPauseKey},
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
