/*
 * Keeps the four kinds of listener in one list and runs them through one dispatch template, which
 * filters by kind, removal mark and muted epoch. While a dispatch runs, new listeners wait in
 * added_ and removal only sets a mark; the outermost dispatch then erases the marked ones and
 * merges the rest. Keys have a detour: a live grab gets the event instead of the listeners.
 */
#include "engine/input/Events.h"

#include <algorithm>

#include "engine/display/Group.h"

namespace eng {

const char* toString(KeyPhase phase) { return phase == KeyPhase::Down ? "down" : "up"; }

ListenerId Events::push(Listener l) {
  l.id = nextId_++;
  l.epoch = epoch_;
  const ListenerId id = l.id;
  (dispatching_ > 0 ? added_ : listeners_).push_back(std::move(l));
  return id;
}

ListenerId Events::addEnterFrame(FrameListener fn) {
  // An empty std::function throws when called, so it is refused with 0, an id push never gives out
  // because nextId_ starts at 1.
  if (!fn) return 0;
  Listener l;
  l.kind = Kind::Frame;
  l.frame = std::move(fn);
  return push(std::move(l));
}

ListenerId Events::addTouch(GlobalTouchListener fn) {
  if (!fn) return 0;
  Listener l;
  l.kind = Kind::Touch;
  l.touch = std::move(fn);
  return push(std::move(l));
}

ListenerId Events::addKey(KeyListener fn) {
  if (!fn) return 0;
  Listener l;
  l.kind = Kind::Key;
  l.key = std::move(fn);
  return push(std::move(l));
}

ListenerId Events::addCollision(CollisionListener fn) {
  if (!fn) return 0;
  Listener l;
  l.kind = Kind::Collision;
  l.collision = std::move(fn);
  return push(std::move(l));
}

void Events::remove(ListenerId id) {
  for (auto* list : {&listeners_, &added_}) {
    for (Listener& l : *list) {
      if (l.id == id) l.removed = true;
    }
  }
  // added_ holds entries only during a dispatch, so when idle listeners_ alone needs erasing.
  if (dispatching_ == 0) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

void Events::removeAll() {
  for (Listener& l : listeners_) l.removed = true;
  for (Listener& l : added_) l.removed = true;
  if (dispatching_ == 0) listeners_.clear();
}

std::size_t Events::count() const {
  auto live = [](const Listener& l) { return !l.removed; };
  return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), live) +
                                  std::count_if(added_.begin(), added_.end(), live));
}

template <class Call>
bool Events::dispatch(Kind kind, Call&& call) {
  bool handled = false;
  ++dispatching_;
  // Index loop over the listeners present at the start: additions go to added_, removals only
  // mark, so listeners_ keeps its storage while a listener runs (nested dispatches included).
  const std::size_t n = listeners_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Listener& l = listeners_[i];
    // Tested just before each call, so a listener that an earlier one removed or muted in this
    // same round is skipped.
    if (l.kind != kind || l.removed || muted(l)) continue;
    CallbackScope scope;
    if (call(l)) handled = true;
  }
  // Only the outermost dispatch tidies up. If a touch listener sets off a key dispatch, the depth
  // goes 1, 2, 1, 0; erasing at 1 could move the listener that is still running.
  if (--dispatching_ == 0) {
    std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
    for (Listener& l : added_) {
      if (!l.removed) listeners_.push_back(std::move(l));
    }
    added_.clear();
  }
  return handled;
}

void Events::dispatchEnterFrame(bool sceneListeners) {
  dispatch(Kind::Frame, [sceneListeners](Listener& l) {
    if (sceneListeners || l.epoch == 0) l.frame();
    return false;
  });
}

bool Events::dispatchTouch(const TouchEvent& e) {
  TouchEvent global = e;
  global.target = nullptr;
  return dispatch(Kind::Touch, [&global](Listener& l) { return l.touch(global); });
}

void Events::grabKeys(DisplayObject& owner, KeyListener grab) {
  keyGrabOwner_ = Ref<DisplayObject>(owner);
  keyGrab_ = std::move(grab);
}

void Events::releaseKeys() {
  keyGrabOwner_.reset();
  keyGrab_ = nullptr;
}

bool Events::dispatchKey(const KeyEvent& e) {
  // A grab whose owner is gone fails this test, so keys go back to the listeners without a call to
  // releaseKeys.
  if (keysGrabbed()) {
    // A copy: the grab may release itself (or grab anew) while it runs.
    KeyListener grab = keyGrab_;
    CallbackScope scope;
    return grab(e);
  }
  return dispatch(Kind::Key, [&e](Listener& l) { return l.key(e); });
}

void Events::dispatchCollision(const CollisionEvent& e) {
  dispatch(Kind::Collision, [&e](Listener& l) {
    l.collision(e);
    return false;
  });
}

}  // namespace eng
