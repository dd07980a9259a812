#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/input/Input.h"

namespace eng {

class Engine;
class Renderer;

/// Turns a window's SDL events (keyboard, mouse, fingers, gamepads, focus, quit) into the
/// engine's input: keys and gamepad buttons become key input names (Binding) sent through
/// Engine::routeKey, exactly as a replay's keys are; the mouse and fingers become touches.
/// Losing the window's focus lets every held key go and sends the input "focus_lost"; losing a
/// gamepad lets its keys go and sends "pad_lost". A pad plugged in works at once. The mouse
/// pointer is hidden from a key or pad press until the mouse moves again.
/// Windowed runs only; headless runs never poll SDL.
class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  /// Opens the gamepad subsystem (a failure is logged; keys and the mouse still work).
  void open(Engine& engine);
  /// Handles every pending SDL event.
  void pump(Engine& engine, Renderer& renderer);

  /// How far the left stick must lean, as a fraction of its reach (clamped to kMinDeadZone to
  /// kMaxDeadZone), before it counts as a direction.
  void setStickDeadZone(float fraction);
  float stickDeadZone() const { return deadZone_; }
  static constexpr float kMinDeadZone = 0.1f, kMaxDeadZone = 0.6f, kDefaultDeadZone = 0.35f;
  /// Shakes every open pad that can (`low`, `high`: motor strengths 0..1) for `ms`; pads
  /// without motors are left alone. The number of pads shaken.
  int rumble(float low, float high, int ms);
  /// The face SDL's controller type has: Sony's pads PlayStation-style, Nintendo's
  /// Nintendo-style, every other Xbox-style.
  static PadStyle padStyle(SDL_GameControllerType type);

 private:
  struct Finger {
    int id;
    Vec2 at;  // where it last was, so a cancel lands there
  };
  /// Sends a key by its input name once per press: auto-repeat and a second device on the
  /// same name add nothing.
  void key(Engine& engine, const std::string& name, bool down);
  /// The mouse pointer hides while keys or a pad are in use and shows when the mouse moves.
  void showCursor(bool shown);
  /// A pad input came from the pad `which`: its face is the one the glyphs show now.
  void padUsed(Engine& engine, SDL_JoystickID which);

  std::set<std::string> down_;  // input names held now
  std::map<SDL_FingerID, Finger> fingers_;
  int nextFingerId_ = 2;  // 1 is the mouse
  bool mouseDown_ = false;
  Vec2 mouseAt_;
  std::vector<SDL_GameController*> pads_;
  int stickX_ = 0, stickY_ = 0;
  float deadZone_ = kDefaultDeadZone;
  bool opened_ = false;
  bool focused_ = false;  // the window has the keyboard focus
  bool cursorShown_ = true;
};

}  // namespace eng
