#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using ListenerId = std::uint64_t;

enum class KeyPhase { Down, Up };

/// A key event by name: "back" (Escape/Backspace, gamepad B/Start) and the engine's own names.
struct KeyEvent {
  std::string keyName;
  KeyPhase phase = KeyPhase::Down;
};

/// Returns true when the key is handled.
using KeyListener = std::function<bool(const KeyEvent&)>;
using FrameListener = std::function<void()>;
using GlobalTouchListener = std::function<bool(const TouchEvent&)>;

/// The global event source: enterFrame, touch, key and collision listeners. Listeners added
/// or removed during a dispatch take effect safely (an added one waits for the next event; a
/// removed one is not called again). Every listener remembers the scene epoch it was added in;
/// once a change of scene is asked for, listeners of the outgoing epoch receive nothing more.
class Events {
 public:
  ListenerId addEnterFrame(FrameListener fn);
  ListenerId addTouch(GlobalTouchListener fn);
  ListenerId addKey(KeyListener fn);
  ListenerId addCollision(std::function<void(const CollisionEvent&)> fn);
  void remove(ListenerId id);
  /// Drops every global listener at once.
  void removeAll();
  std::size_t count() const;

  void dispatchEnterFrame();
  /// Returns true when a listener handled it.
  bool dispatchTouch(const TouchEvent& e);
  bool dispatchKey(const KeyEvent& e);
  void dispatchCollision(const CollisionEvent& e);

  /// Set by the scene manager.
  void setEpoch(std::uint64_t epoch) { epoch_ = epoch; }
  /// Listeners of epochs <= this one are muted (a change of scene is pending).
  void muteThrough(std::uint64_t epoch) { mutedThrough_ = epoch; }

 private:
  enum class Kind { Frame, Touch, Key, Collision };
  struct Listener {
    ListenerId id;
    Kind kind;
    std::uint64_t epoch;
    bool removed = false;
    FrameListener frame;
    GlobalTouchListener touch;
    KeyListener key;
    std::function<void(const CollisionEvent&)> collision;
  };
  template <class Call>
  bool dispatch(Kind kind, Call&& call);
  ListenerId push(Listener l);

  std::vector<Listener> listeners_;
  ListenerId nextId_ = 1;
  std::uint64_t epoch_ = 0;
  std::uint64_t mutedThrough_ = 0;
  int dispatching_ = 0;
};

}  // namespace eng
