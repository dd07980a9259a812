#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

/// Identifies a global listener; stays harmless after removal. 0 is never a listener.
using ListenerId = std::uint64_t;

enum class KeyPhase { Down, Up };
const char* toString(KeyPhase phase);

/// A key event by name: "back" (Escape/Backspace, gamepad B/Start), "left", "right", "up",
/// "down", "enter" (Return/Enter, gamepad A), "space" and any other key's lower-case name.
struct KeyEvent {
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
  std::string input;  ///< the key or button it came from ("escape"); empty: keyName itself
};

/// Returns true when the key is handled.
using KeyListener = std::function<bool(const KeyEvent&)>;
using FrameListener = std::function<void()>;
/// Returns true when the touch is handled. Global listeners get TouchEvent::target null.
using GlobalTouchListener = std::function<bool(const TouchEvent&)>;
using CollisionListener = std::function<void(const CollisionEvent&)>;

/// The global event source: enterFrame, touch, key and collision listeners.
///
/// Every listener of a kind is called, in the order added, whatever the others return; the
/// dispatch reports whether any of them handled the event. Each call runs inside a
/// CallbackScope. Listeners added or removed during a dispatch take effect safely: an added
/// one waits for the next event, a removed one is not called again (removeAll included).
///
/// Scene epochs: every listener remembers the epoch current when it was added (0 before the
/// first scene: listeners of the run itself). When a change of scene is asked for, the scene
/// manager mutes its current epoch: from then on, listeners of epochs 1..muted receive
/// nothing, until the change is made and the scene manager unmutes (muteThrough(0)). Epoch 0
/// listeners are never muted.
class Events {
 public:
  ListenerId addEnterFrame(FrameListener fn);
  ListenerId addTouch(GlobalTouchListener fn);
  ListenerId addKey(KeyListener fn);
  ListenerId addCollision(CollisionListener fn);
  /// While `owner` lives, every key goes to `grab` alone and no key listener hears it (a modal
  /// screen that takes the keys, such as one waiting for a key to bind). A later grab replaces
  /// this one; removing `owner` ends it.
  void grabKeys(DisplayObject& owner, KeyListener grab);
  void releaseKeys();
  bool keysGrabbed() const { return keyGrabOwner_.get() != nullptr && keyGrab_ != nullptr; }
  /// Unknown or already removed ids are ignored.
  void remove(ListenerId id);
  /// Drops every global listener at once.
  void removeAll();
  /// Live listeners (of every kind).
  std::size_t count() const;

  /// `sceneListeners` false (a frozen scene): only the run's own listeners (epoch 0) are called.
  void dispatchEnterFrame(bool sceneListeners = true);
  /// Returns true when a listener handled it.
  bool dispatchTouch(const TouchEvent& e);
  bool dispatchKey(const KeyEvent& e);
  void dispatchCollision(const CollisionEvent& e);

  /// Set by the scene manager: the epoch new listeners get.
  void setEpoch(std::uint64_t epoch) { epoch_ = epoch; }
  std::uint64_t epoch() const { return epoch_; }
  /// Mutes listeners of epochs 1..`epoch` (a change of scene is pending); 0 unmutes.
  void muteThrough(std::uint64_t epoch) { mutedThrough_ = epoch; }
  std::uint64_t mutedThrough() const { return mutedThrough_; }

 private:
  enum class Kind { Frame, Touch, Key, Collision };
  struct Listener {
    ListenerId id = 0;
    Kind kind = Kind::Frame;
    std::uint64_t epoch = 0;
    bool removed = false;
    FrameListener frame;
    GlobalTouchListener touch;
    KeyListener key;
    CollisionListener collision;
  };
  template <class Call>
  bool dispatch(Kind kind, Call&& call);
  ListenerId push(Listener l);
  bool muted(const Listener& l) const {
    return mutedThrough_ != 0 && l.epoch != 0 && l.epoch <= mutedThrough_;
  }

  std::vector<Listener> listeners_;  // in order added; never resized during a dispatch
  std::vector<Listener> added_;      // added during a dispatch, merged after it
  ListenerId nextId_ = 1;
  std::uint64_t epoch_ = 0;
  std::uint64_t mutedThrough_ = 0;
  int dispatching_ = 0;
  Ref<DisplayObject> keyGrabOwner_;
  KeyListener keyGrab_;
};

}  // namespace eng
