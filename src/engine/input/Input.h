#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>

#include "engine/display/DisplayObject.h"
#include "engine/input/Events.h"

namespace eng {

class Stage;

/// One queued input, delivered at frame step 1.
struct InputEvent {
  enum class Type { Touch, Key, PressControl, ReleaseControl, FocusMove, FocusPress } type;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
  int id = 0;
  std::string name;  ///< key name or control name
  KeyPhase keyPhase = KeyPhase::Down;
  int dx = 0, dy = 0;  ///< FocusMove direction
};

/// Turns raw input into the game's events.
///
/// Named controls: a scene binds its on-screen buttons by name ("left", "right", "jump"). The
/// keyboard, the gamepad and replays press and release a named control as a finger would: a
/// touch began at the control's centre, then ended there, with a touch id of its own, through
/// the normal hit test (so nothing a finger could not do happens).
///
/// Focus navigation: when the scene binds no control named "left"/"right", arrows move a visible
/// focus between the scene's touchable objects and Enter presses the focused one.
class Input {
 public:
  Input(Stage& stage, Events& events) : stage_(stage), events_(events) {}

  void bindControl(const std::string& name, DisplayObject& obj);
  void unbindAll();
  bool hasControl(const std::string& name) const;

  void queueTouch(TouchPhase phase, float x, float y, int id);
  void queueKey(const std::string& name, KeyPhase phase);
  void pressControl(const std::string& name);
  void releaseControl(const std::string& name);
  void moveFocus(int dx, int dy);
  void pressFocus();

  /// Frame step 1: delivers everything queued, in order.
  void deliver();

  /// The object the focus is on, or null.
  DisplayObject* focused() const { return focus_.get(); }

 private:
  void deliverTouch(const TouchEvent& e);
  void deliverControl(const std::string& name, TouchPhase phase);
  void deliverFocusMove(int dx, int dy);

  Stage& stage_;
  Events& events_;
  std::deque<InputEvent> queue_;
  std::map<std::string, Ref<DisplayObject>> controls_;
  std::map<std::string, int> pressedIds_;
  std::map<int, Ref<DisplayObject>> captured_;
  Ref<DisplayObject> focus_;
  int nextSyntheticId_ = 1000;
};

}  // namespace eng
