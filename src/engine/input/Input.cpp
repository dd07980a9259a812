#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/display/Group.h"
#include "engine/scene/Stage.h"

namespace eng {

namespace {

Vec2 centreOf(const DisplayObject& obj) {
  const Bounds b = obj.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// Visible all the way up to the root (a hidden ancestor hides the object).
bool shown(const DisplayObject& obj) {
  for (const DisplayObject* p = &obj; p; p = p->parent()) {
    if (!p->isVisible() || p->isRemoved()) return false;
  }
  return true;
}

}  // namespace

Input::Input(Stage& stage, Events& events) : stage_(stage), events_(events) {
  queue_.reserve(32);
  delivering_.reserve(32);
  touchStarts_.reserve(16);
  hits_.reserve(16);
  chain_.reserve(16);
}

Input::Control* Input::findControl(const std::string& name) {
  for (Control& c : controls_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

const Input::Control* Input::findControl(const std::string& name) const {
  for (const Control& c : controls_) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

void Input::bindControl(const std::string& name, DisplayObject& obj) {
  Control* c = findControl(name);
  if (!c) {
    controls_.push_back(Control{name, Ref<DisplayObject>(obj)});
  } else {
    c->object = Ref<DisplayObject>(obj);
  }
  updateHidden();
}

void Input::unbindAll() {
  controls_.clear();
  held_.clear();
  focus_.reset();
  focusBeforeModal_.reset();
  // A modal that went with the old scene (the pause overlay) hands no focus back: the new
  // scene's own is kept. One that outlives the scene is met afresh at the next delivery.
  seenModal_.reset();
  inModal_ = false;
  updateHidden();
}

void Input::setBindings(Bindings bindings) { bindings_ = std::move(bindings); }

const Binding* Input::binding(const std::string& input) const {
  for (const Binding& b : bindings_) {
    if (b.input == input) return &b;
  }
  return nullptr;
}

void Input::setFocus(DisplayObject* obj) {
  if (obj) {
    focus_ = Ref<DisplayObject>(*obj);
  } else {
    focus_.reset();
  }
}

void Input::setControlsShown(ControlsShown mode) {
  controlsShown_ = mode;
  updateHidden();
}

void Input::setKeysInUse(bool on) {
  if (keysInUse_ == on) return;
  keysInUse_ = on;
  updateHidden();
}

void Input::updateHidden() {
  hidden_.clear();
  const bool hide = controlsShown_ == ControlsShown::Never ||
                    (controlsShown_ == ControlsShown::UnlessKeys && keysInUse_);
  if (!hide) return;
  for (const Control& c : controls_) {
    if (const DisplayObject* obj = c.object.get()) hidden_.push_back(obj);
  }
}

bool Input::hasControl(const std::string& name) const {
  const Control* c = findControl(name);
  return c && c->object.get() != nullptr;
}

DisplayObject* Input::control(const std::string& name) const {
  const Control* c = findControl(name);
  return c ? c->object.get() : nullptr;
}

void Input::touchTargets(float x, float y, std::vector<DisplayObject*>& out) const {
  out.clear();
  auto hits = [&](DisplayObject& layer) {
    if (Group* group = layer.asGroup()) {
      Stage::hitTestAll(*group, x, y, out);
    } else if (layer.isVisible() && layer.hasTouchListener() && layer.hitTest(x, y)) {
      out.push_back(&layer);
    }
  };
  if (DisplayObject* modal = stage_.modal.get()) {
    hits(*modal);
    return;
  }
  hits(stage_.system());
  if (events_.mutedThrough() != 0) return;
  hits(stage_.overlay());
  hits(stage_.sceneGroup());
}

void Input::queueTouch(TouchPhase phase, float x, float y, int id) {
  InputEvent e{InputEvent::Type::Touch};
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.id = id;
  queue_.push_back(std::move(e));
}

void Input::queueKey(const std::string& name, KeyPhase phase) {
  InputEvent e{InputEvent::Type::Key};
  e.name = name;
  e.keyPhase = phase;
  queue_.push_back(std::move(e));
}

void Input::pressControl(const std::string& name) {
  InputEvent e{InputEvent::Type::PressControl};
  e.name = name;
  queue_.push_back(std::move(e));
}

void Input::releaseControl(const std::string& name) {
  InputEvent e{InputEvent::Type::ReleaseControl};
  e.name = name;
  queue_.push_back(std::move(e));
}

void Input::moveFocus(int dx, int dy) {
  InputEvent e{InputEvent::Type::FocusMove};
  e.dx = dx;
  e.dy = dy;
  queue_.push_back(std::move(e));
}

void Input::pressFocus() { queue_.push_back(InputEvent{InputEvent::Type::FocusPress}); }

void Input::deliver() {
  if (!delivering_.empty()) return;  // called from a listener: the outer call goes on
  syncModalFocus();
  delivering_.swap(queue_);
  for (std::size_t i = 0; i < delivering_.size(); ++i) {
    const InputEvent& e = delivering_[i];
    switch (e.type) {
      case InputEvent::Type::Touch:
        deliverTouch(e.phase, e.x, e.y, e.id);
        break;
      case InputEvent::Type::Key:
        deliverKey(e.name, e.keyPhase);
        break;
      case InputEvent::Type::PressControl:
        deliverControl(e.name, true);
        break;
      case InputEvent::Type::ReleaseControl:
        deliverControl(e.name, false);
        break;
      case InputEvent::Type::FocusMove:
        deliverFocusMove(e.dx, e.dy);
        break;
      case InputEvent::Type::FocusPress:
        deliverFocusPress();
        break;
    }
    syncModalFocus();  // an alert a listener opened takes the focus for the next key
  }
  delivering_.clear();
}

void Input::syncModalFocus() {
  DisplayObject* modal = stage_.modal.get();
  if (modal == seenModal_.get() && (modal != nullptr) == inModal_) return;
  if (!inModal_ && modal) focusBeforeModal_ = focus_;
  if (modal) {
    seenModal_ = Ref<DisplayObject>(*modal);
    DisplayObject* first = stage_.modalFocus.get();
    bool inside = false;
    for (const DisplayObject* p = first; p && !inside; p = p->parent()) inside = p == modal;
    setFocus(inside ? first : nullptr);
  } else {
    seenModal_.reset();
    focus_ = focusBeforeModal_;
    focusBeforeModal_.reset();
  }
  inModal_ = modal != nullptr;
}

int Input::nextSyntheticId() {
  // Stays clear of real finger ids; wraps long before overflow.
  if (nextSyntheticId_ >= std::numeric_limits<int>::max() - 1) nextSyntheticId_ = kSyntheticIdBase;
  return nextSyntheticId_++;
}

bool Input::offer(DisplayObject& layer, const TouchEvent& e, bool sceneLayer) {
  hits_.clear();
  if (Group* group = layer.asGroup()) {
    Stage::hitTestAll(*group, e.x, e.y, hits_);
  } else if (layer.isVisible() && layer.hasTouchListener() && layer.hitTest(e.x, e.y)) {
    hits_.push_back(&layer);
  }
  // Refs before any listener runs: a listener may remove what lies below it.
  chain_.clear();
  for (DisplayObject* obj : hits_) chain_.emplace_back(obj);
  for (const Ref<DisplayObject>& ref : chain_) {
    DisplayObject* obj = ref.get();
    if (!obj) continue;
    if (obj->dispatchTouch(e)) return true;
    // A listener that asked for a change of scene ends the touch's way through the scene.
    if (sceneLayer && events_.mutedThrough() != 0) return false;
  }
  return false;
}

void Input::deliverTouch(TouchPhase phase, float x, float y, int id) {
  if (phase == TouchPhase::Began && id < kSyntheticIdBase) setKeysInUse(false);
  auto start = std::find_if(touchStarts_.begin(), touchStarts_.end(),
                            [id](const TouchStart& s) { return s.id == id; });
  if (phase == TouchPhase::Began) {
    if (start == touchStarts_.end()) {
      touchStarts_.push_back({id, x, y});
    } else {
      *start = {id, x, y};
    }
  }
  TouchEvent e;
  e.phase = phase;
  e.x = x;
  e.y = y;
  e.id = id;
  e.xStart = x;
  e.yStart = y;
  if (start != touchStarts_.end() && phase != TouchPhase::Began) {
    e.xStart = start->x;
    e.yStart = start->y;
  }
  if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
    std::erase_if(touchStarts_, [id](const TouchStart& s) { return s.id == id; });
  }

  if (DisplayObject* modal = stage_.modal.get()) {
    offer(*modal, e, false);  // the modal layer takes every touch, handled or not
    return;
  }
  if (offer(stage_.system(), e, false)) return;
  // Once a change of scene is pending the outgoing scene takes no more touches.
  if (events_.mutedThrough() == 0 && offer(stage_.overlay(), e, true)) return;
  if (events_.mutedThrough() == 0 && offer(stage_.sceneGroup(), e, true)) return;
  events_.dispatchTouch(e);
}

void Input::deliverKey(const std::string& input, KeyPhase phase) {
  const Binding* b = binding(input);
  const KeyEvent e{b && !b->key.empty() ? b->key : input, phase, input};
  const bool down = phase == KeyPhase::Down;
  if (down) {
    setKeysInUse(true);
    padInUse_ = input.rfind("pad_", 0) == 0 || input.rfind("stick_", 0) == 0;
  }
  const bool handled = events_.dispatchKey(e);
  if (!down) {
    releaseKey(input);
  } else if (!handled && b) {
    if (!b->control.empty() && hasControl(b->control) && !stage_.modal.get()) {
      holdKey(input, *b);
    } else {
      if (b->focusDx != 0 || b->focusDy != 0) deliverFocusMove(b->focusDx, b->focusDy);
      if (b->pressesFocus) deliverFocusPress();
    }
  }
  if (!handled && unhandledKey) unhandledKey(e);
}

const Input::HeldKey* Input::activeOf(int group) const {
  for (auto it = held_.rbegin(); it != held_.rend(); ++it) {
    if (it->group == group) return &*it;
  }
  return nullptr;
}

void Input::holdKey(const std::string& input, const Binding& b) {
  for (const HeldKey& h : held_) {
    if (h.input == input) return;  // already down
  }
  if (b.group != 0) {
    // The last pressed wins: the group's current control lets go while this one holds.
    if (const HeldKey* active = activeOf(b.group); active && active->control != b.control) {
      deliverControl(active->control, false);
    }
  }
  held_.push_back(HeldKey{input, b.control, b.group});
  deliverControl(b.control, true);
}

void Input::releaseKey(const std::string& input) {
  auto it =
      std::find_if(held_.begin(), held_.end(), [&](const HeldKey& h) { return h.input == input; });
  if (it == held_.end()) return;
  const HeldKey gone = *it;
  const bool wasActive = gone.group == 0 || activeOf(gone.group) == &*it;
  held_.erase(it);
  const bool stillHeld = std::any_of(held_.begin(), held_.end(),
                                     [&](const HeldKey& h) { return h.control == gone.control; });
  if (!wasActive || stillHeld) return;
  deliverControl(gone.control, false);
  // Back to the direction still held, if any.
  if (gone.group != 0) {
    if (const HeldKey* next = activeOf(gone.group)) deliverControl(next->control, true);
  }
}

void Input::deliverControl(const std::string& name, bool press) {
  Control* c = findControl(name);
  if (!c || c->pressed == press) return;
  if (press) {
    DisplayObject* obj = c->object.get();
    if (!obj) return;
    const Vec2 at = centreOf(*obj);
    c->pressed = true;
    c->touchId = nextSyntheticId();
    c->x = at.x;
    c->y = at.y;
    deliverTouch(TouchPhase::Began, at.x, at.y, c->touchId);
  } else {
    // Where the press went, even if the control has moved or gone since: a lifted finger.
    c->pressed = false;
    const int id = c->touchId;
    const float x = c->x, y = c->y;
    deliverTouch(TouchPhase::Ended, x, y, id);
  }
}

void Input::collectFocusable(DisplayObject& obj, std::vector<DisplayObject*>& out) const {
  if (!obj.isVisible() || obj.isRemoved()) return;
  if (obj.hasTouchListener() && obj.focusable) out.push_back(&obj);
  if (Group* group = obj.asGroup()) {
    for (const auto& child : group->children()) collectFocusable(*child, out);
  }
}

void Input::deliverFocusMove(int dx, int dy) {
  hits_.clear();
  if (DisplayObject* modal = stage_.modal.get()) {
    collectFocusable(*modal, hits_);
  } else if (DisplayObject* scope = focusScope()) {
    collectFocusable(*scope, hits_);
  } else {
    collectFocusable(stage_.sceneGroup(), hits_);
    collectFocusable(stage_.overlay(), hits_);
    collectFocusable(stage_.system(), hits_);
  }
  DisplayObject* current = focus_.get();
  if (current &&
      (!shown(*current) || std::find(hits_.begin(), hits_.end(), current) == hits_.end()))
    current = nullptr;

  DisplayObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  if (!current) {
    for (DisplayObject* obj : hits_) {
      const Vec2 p = centreOf(*obj);
      if (p.x + p.y < bestScore) {
        bestScore = p.x + p.y;
        best = obj;
      }
    }
  } else {
    const float ux = static_cast<float>((dx > 0) - (dx < 0));
    const float uy = static_cast<float>((dy > 0) - (dy < 0));
    if (ux == 0 && uy == 0) return;
    const Vec2 from = centreOf(*current);
    const Bounds here = current->contentBounds();
    for (DisplayObject* obj : hits_) {
      if (obj == current) continue;
      const Bounds there = obj->contentBounds();
      // Something that covers this control (a panel's backdrop) lies in no direction from it.
      if (there.xMin <= here.xMin && there.xMax >= here.xMax && there.yMin <= here.yMin &&
          there.yMax >= here.yMax)
        continue;
      // Left and Right stay in the row: only what overlaps this control's height.
      if (uy == 0 && (there.yMax <= here.yMin || there.yMin >= here.yMax)) continue;
      const Vec2 p = centreOf(*obj);
      const float along = (p.x - from.x) * ux + (p.y - from.y) * uy;
      if (along < 0.5f) continue;  // not in that direction
      const float across = std::fabs((p.x - from.x) * uy - (p.y - from.y) * ux);
      // More to the side than ahead is another direction's (Right from a row's first button
      // goes along the row, not to the row above that starts a little further right). The side
      // is the gap between the two controls, so a wide button that starts just past this one's
      // edge is still straight below it, not a row to skip.
      const float gap = ux != 0 ? std::max({0.0f, there.yMin - here.yMax, here.yMin - there.yMax})
                                : std::max({0.0f, there.xMin - here.xMax, here.xMin - there.xMax});
      if (gap > along) continue;
      // Prefer what lies straight ahead: a control that overlaps this one's side lies in line
      // with it (the pause strip's resume icon, set a little out of the column, is the next
      // one down from the icon above it, not one to step over).
      const float score = along + 2 * gap + 0.5f * across;
      if (score < bestScore) {
        bestScore = score;
        best = obj;
      }
    }
  }
  if (best) focus_ = Ref<DisplayObject>(best);
}

DisplayObject* Input::focusScope() const {
  DisplayObject* scope = stage_.focusScope.get();
  return scope && !stage_.modal.get() && shown(*scope) ? scope : nullptr;
}

void Input::deliverFocusPress() {
  DisplayObject* obj = focus_.get();
  if (!obj || !shown(*obj)) return;
  // What a panel covers is not pressed by keys.
  if (DisplayObject* scope = focusScope()) {
    bool inside = false;
    for (const DisplayObject* p = obj; p && !inside; p = p->parent()) inside = p == scope;
    if (!inside) return;
  }
  const Vec2 at = centreOf(*obj);
  const int id = nextSyntheticId();
  deliverTouch(TouchPhase::Began, at.x, at.y, id);
  deliverTouch(TouchPhase::Ended, at.x, at.y, id);
}

}  // namespace eng
