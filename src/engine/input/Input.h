#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/input/Bindings.h"
#include "engine/input/Events.h"

namespace eng {

class Stage;

/// When the bound controls are drawn.
enum class ControlsShown {
  Always,      ///< whatever the player uses
  UnlessKeys,  ///< hidden while keys or a gamepad are in use, back at the next real touch
  Never,       ///< never drawn (they still take touches)
};

/// The face a gamepad's buttons show, by the maker's family: what its glyphs are drawn as.
enum class PadStyle { Xbox, PlayStation, Nintendo };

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

/// Turns raw input into the game's events. Everything is queued and delivered, in order, at
/// frame step 1 (an input queued while delivering waits for the next frame).
///
/// Touches: while `Stage::modal` is set only its subtree is hit-tested and nothing else (not
/// even the global listeners) gets the touch. Otherwise the system layer, the overlay and the
/// scene group are hit-tested in that order; the touch goes to the topmost object with a touch
/// listener under the point, and while the listeners say "not handled" on to the next one
/// below, and finally to the global touch listeners. There is no implicit capture: "moved" and
/// "ended" go to whatever is under the finger then. Once a change of scene is pending, the
/// scene group and overlay take no touches.
///
/// Named controls: a scene binds its on-screen buttons by name ("left", "right", "jump").
/// Pressing a control is a touch began at the centre of its content bounds with a touch id of
/// its own; releasing it is a touch ended at the same point with the same id. They go through
/// the normal delivery, so a covered control behaves as it would under a finger. Pressing a
/// pressed control or releasing a released one does nothing.
///
/// Keys: every key, from the keyboard, a gamepad or a replay, is queued by its input name and
/// delivered through the binding table the game supplies (see Binding): first to the global
/// key listeners under the binding's key name, then, when none handled it, to the bound
/// control or the focus; finally `unhandledKey`, if set (the platform's own action). A key-up
/// always releases the control its key-down took, whoever handles it.
///
/// Focus navigation: the focus moves between the visible objects with a touch listener in the
/// system layer, overlay and scene group (only the modal subtree while one is set), unless they
/// are not `focusable`. A move goes to the nearest object whose content-bounds centre lies in
/// that direction (no more to the side than ahead); the first move picks the top-left-most.
/// Pressing the focus taps it (began then ended at its centre). When a modal layer opens, the focus
/// goes to `Stage::modalFocus` (or nowhere) and comes back to where it was when the last modal
/// layer closes.
///
/// Keys in use: from a key-down until the next real touch (mouse or finger) began, the focus
/// ring shows, and with ControlsShown::UnlessKeys the bound controls are "hidden"
/// (hiddenControls(): the renderer skips them; they still take touches).
class Input {
 public:
  Input(Stage& stage, Events& events);

  /// Binds `name` to `obj` (a later bind of the same name replaces it). Holds a Ref: a removed
  /// control is simply not there.
  void bindControl(const std::string& name, DisplayObject& obj);
  /// Drops every control binding, press state and the focus (the scene manager calls it at a
  /// change of scene).
  void unbindAll();
  /// Bound and its object alive.
  bool hasControl(const std::string& name) const;
  /// The object bound as `name`, or null.
  DisplayObject* control(const std::string& name) const;
  /// What a touch at (x, y) would be offered to now, topmost first, in the order delivery
  /// tries them (the system layer, the overlay, the scene group; only the modal layer while
  /// one is up). Empty: it would reach the global touch listeners alone.
  void touchTargets(float x, float y, std::vector<DisplayObject*>& out) const;

  /// The table every key goes through (replaces the previous one).
  void setBindings(Bindings bindings);
  /// The binding of an input name, or null.
  const Binding* binding(const std::string& input) const;

  void queueTouch(TouchPhase phase, float x, float y, int id);
  void queueKey(const std::string& name, KeyPhase phase);
  void pressControl(const std::string& name);
  void releaseControl(const std::string& name);
  void moveFocus(int dx, int dy);
  void pressFocus();

  /// Frame step 1: delivers everything queued, in order.
  void deliver();
  std::size_t queued() const { return queue_.size(); }

  /// The object the focus is on, or null (the renderer draws the highlight).
  DisplayObject* focused() const { return focus_.get(); }
  /// Puts the focus on `obj` at once (null: nowhere). A scene calls it for its main button.
  void setFocus(DisplayObject* obj);

  /// Keys or a gamepad were used last (no real touch since).
  bool keysInUse() const { return keysInUse_; }
  /// The last key delivered came from a gamepad ("pad_" and "stick_" inputs), not the keyboard.
  bool padInUse() const { return padInUse_; }
  /// The face of the pad that sent the last pad input (the window says; Xbox-style until then,
  /// and for a replay's pad keys).
  PadStyle padStyle() const { return padStyle_; }
  void setPadStyle(PadStyle style) { padStyle_ = style; }
  void setControlsShown(ControlsShown mode);
  ControlsShown controlsShown() const { return controlsShown_; }
  /// The bound controls' objects while they are hidden (empty otherwise).
  const std::vector<const DisplayObject*>& hiddenControls() const { return hidden_; }

  /// Called for a key that no listener handled, after its default action.
  std::function<void(const KeyEvent&)> unhandledKey;

  /// Touch ids from here up are the engine's own (controls, focus taps).
  static constexpr int kSyntheticIdBase = 1000;

 private:
  struct Control {
    std::string name;
    Ref<DisplayObject> object;
    bool pressed = false;
    int touchId = 0;
    float x = 0, y = 0;  // where the press went, so the release goes there too
  };
  struct TouchStart {
    int id;
    float x, y;
  };
  /// An input that holds a control, in the order pressed.
  struct HeldKey {
    std::string input;
    std::string control;
    int group;
  };

  void deliverTouch(TouchPhase phase, float x, float y, int id);
  void deliverKey(const std::string& input, KeyPhase phase);
  void holdKey(const std::string& input, const Binding& b);
  void releaseKey(const std::string& input);
  /// The newest held key of a group, or null.
  const HeldKey* activeOf(int group) const;
  void syncModalFocus();
  void setKeysInUse(bool on);
  void updateHidden();
  void deliverControl(const std::string& name, bool press);
  void deliverFocusMove(int dx, int dy);
  void deliverFocusPress();
  /// Hit-tests `layer` and offers the touch to what is under it, topmost first; true when
  /// handled. In a scene layer the offer stops once a change of scene is asked for.
  bool offer(DisplayObject& layer, const TouchEvent& e, bool sceneLayer);
  void collectFocusable(DisplayObject& obj, std::vector<DisplayObject*>& out) const;
  /// Stage::focusScope while it applies (no modal layer over it), else null.
  DisplayObject* focusScope() const;
  Control* findControl(const std::string& name);
  const Control* findControl(const std::string& name) const;
  int nextSyntheticId();

  Stage& stage_;
  Events& events_;
  std::vector<InputEvent> queue_;
  std::vector<InputEvent> delivering_;
  std::vector<Control> controls_;
  std::vector<TouchStart> touchStarts_;
  std::vector<DisplayObject*> hits_;       // scratch, reused
  std::vector<Ref<DisplayObject>> chain_;  // scratch, reused
  Ref<DisplayObject> focus_;
  int nextSyntheticId_ = kSyntheticIdBase;
  Bindings bindings_;
  std::vector<HeldKey> held_;
  Ref<DisplayObject> seenModal_;
  bool inModal_ = false;
  Ref<DisplayObject> focusBeforeModal_;
  bool keysInUse_ = false;
  bool padInUse_ = false;
  PadStyle padStyle_ = PadStyle::Xbox;
  ControlsShown controlsShown_ = ControlsShown::Always;
  std::vector<const DisplayObject*> hidden_;
};

}  // namespace eng
