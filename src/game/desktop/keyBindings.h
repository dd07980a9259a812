#pragma once

#include <functional>

#include "engine/input/Bindings.h"
#include "engine/input/Events.h"
#include "game/desktop/settings/Settings.h"

namespace lumidor {

/// Key names the game's listeners hear (besides the arrows' "left", "right", "up", "down").
inline constexpr const char* kBackKey = "back";    ///< pause, close, go back, the exit question
inline constexpr const char* kRetryKey = "retry";  ///< restart the level at once
inline constexpr const char* kPauseKey = "pause";  ///< opens the pause overlay, never closes it
inline constexpr const char* kWatchKey = "watch";  ///< on the map: watch the focused level's best

/// Every key of the keyboard, the gamepad and the replays, in one table: the arrows (and A/D,
/// W, Space) hold the level's on-screen controls, and move or press the focus where no control
/// is bound or a modal layer is up; the last direction pressed wins.
eng::Bindings keyBindings();
/// The same table with the player's keys (Settings): an action moved off its default key
/// leaves it (an arrow still moves the focus) and takes its new key from whatever had it.
eng::Bindings keyBindings(const KeyMap& keys);
/// The same with the player's pad buttons too: a moved slot leaves its default button (the
/// d-pad and the stick still move the focus) and its action takes the new one.
eng::Bindings keyBindings(const KeyMap& keys, const PadMap& pad);
/// The player's table as the settings make it: their keys, and a lost window focus pausing a
/// level only while they want it to.
eng::Bindings keyBindings(const Settings& settings);
/// What a key of `action` does: the key name its listeners hear and the control it holds.
eng::Binding actionBinding(KeyAction action, const std::string& input);

/// Runs `act` on each press of the back key (its release is taken too, doing nothing). The
/// scene removes the listener in its clean.
eng::ListenerId onBackKey(eng::Events& events, std::function<void()> act);

}  // namespace lumidor
