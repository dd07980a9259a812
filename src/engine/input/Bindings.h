#pragma once

#include <string>
#include <vector>

namespace eng {

/// What one named input does. Inputs are named by where they come from: keyboard keys by their
/// lower-case names ("left", "a", "enter", "escape", "space", "r", "f3"), gamepad buttons as
/// "pad_a", "pad_b", "pad_x", "pad_y", "pad_start", "pad_back", "pad_left", "pad_right",
/// "pad_up", "pad_down", the left stick as "stick_left", "stick_right", "stick_up",
/// "stick_down"; a replay's `key NAME` is the same input as the key. The game supplies the
/// table (Input::setBindings); the engine keeps no control names of its own.
///
/// A key event goes first to the global key listeners, named `key`. When none handles it:
/// while the scene has bound `control` and no modal layer is up, the input holds that control
/// from its down to its up; otherwise its down moves the focus by (focusDx, focusDy) and/or
/// presses the focused object.
struct Binding {
  std::string input;
  std::string key;      ///< the name the key listeners get; empty: the input's own name
  std::string control;  ///< the named control it holds; empty: none
  /// Controls of one nonzero group exclude each other: the input pressed last holds its
  /// control, and releasing it hands back to the one before it that is still down.
  int group = 0;
  int focusDx = 0, focusDy = 0;
  bool pressesFocus = false;
};

using Bindings = std::vector<Binding>;

/// Whether `input` names a keyboard key as the window gives them ("left", "a", "left_shift",
/// "keypad_+", "enter"); a name no key has is not one.
bool isKeyboardKey(const std::string& input);

}  // namespace eng
