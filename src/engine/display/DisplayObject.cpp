/*
 * Keeps an object's pose, alpha, touch listener and physics body, and answers geometry questions
 * from them. Most pose changes go through setters that store the value and then call syncBody,
 * while placeFromBody writes the same fields without that push, so a pose coming from physics is
 * not sent back. Transforms are multiplied up the parent chain on each call and not cached, so
 * bounds and hit tests follow the current fields. Removal starts in removeSelf, which queues the
 * object inside a callback scope and otherwise hands it to the parent, the owner that releases it.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/display/Group.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

const char* toString(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "began";
    case TouchPhase::Moved:
      return "moved";
    case TouchPhase::Ended:
      return "ended";
    case TouchPhase::Cancelled:
      return "cancelled";
  }
  return "?";
}

DisplayObject::DisplayObject(float width, float height) : width_(width), height_(height) {}

DisplayObject::~DisplayObject() {
  // The body refers to this object: it must go while the object is still whole.
  destroyBody();
}

void DisplayObject::setX(float x) {
  x_ = x;
  syncBody();
}

void DisplayObject::setY(float y) {
  y_ = y;
  syncBody();
}

void DisplayObject::setPosition(float x, float y) {
  x_ = x;
  y_ = y;
  syncBody();
}

void DisplayObject::setRotation(float degrees) {
  rotation_ = degrees;
  syncBody();
}

void DisplayObject::setPose(float x, float y, float degrees) {
  x_ = x;
  y_ = y;
  rotation_ = degrees;
  syncBody();
}

// NaN is caught first because std::clamp would pass it through: its comparisons with NaN are all
// false.
void DisplayObject::setAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

float DisplayObject::get(Prop p) const {
  switch (p) {
    case Prop::X:
      return x_;
    case Prop::Y:
      return y_;
    case Prop::Rotation:
      return rotation_;
    case Prop::XScale:
      return xScale_;
    case Prop::YScale:
      return yScale_;
    case Prop::Alpha:
      return alpha_;
  }
  return 0;
}

// Goes through the setters, not the fields, so a body follows the change and alpha stays in range:
// a tween overshooting to 1.2 stores 1.
void DisplayObject::set(Prop p, float v) {
  switch (p) {
    case Prop::X:
      setX(v);
      break;
    case Prop::Y:
      setY(v);
      break;
    case Prop::Rotation:
      setRotation(v);
      break;
    case Prop::XScale:
      setXScale(v);
      break;
    case Prop::YScale:
      setYScale(v);
      break;
    case Prop::Alpha:
      setAlpha(v);
      break;
  }
}

void DisplayObject::removeSelf() {
  if (removed_) return;
  if (RemovalQueue::deferring()) {
    RemovalQueue::push(*this);
  } else {
    removeNowFromParent();
  }
}

void DisplayObject::removeNowFromParent() {
  if (removed_) return;
  if (parent_) {
    parent_->removeNow(*this);  // may destroy this object
  } else {
    // With no parent there is no owning list to leave, so only the mark and the body are dealt
    // with.
    markRemoved();
  }
}

void DisplayObject::markRemoved() {
  removed_ = true;
  destroyBody();
}

Affine DisplayObject::localTransform() const {
  return Affine::fromTRS(x_, y_, rotation_, xScale_, yScale_);
}

Affine DisplayObject::contentTransform() const {
  Affine t = localTransform();
  // The right-hand transform applies first, so each parent goes on the left. A child at x 10 in a
  // group at x 100 with scale 2 lands at 2 * 10 + 100 = 120.
  for (const Group* p = parent_; p; p = p->parent_) t = p->localTransform() * t;
  return t;
}

Bounds DisplayObject::localBounds() const {
  const float hw = width() / 2, hh = height() / 2;
  return {-hw, -hh, hw, hh};
}

namespace {

Bounds transformedBox(const Affine& t, const Bounds& local) {
  // Starts from a real corner, since a default box would pull the origin in. All four corners are
  // needed because rotation can make any of them the extreme: a 40 by 20 box turned 90 degrees
  // covers 20 by 40.
  const Vec2 first = t.apply({local.xMin, local.yMin});
  Bounds b{first.x, first.y, first.x, first.y};
  b.include(t.apply({local.xMax, local.yMin}));
  b.include(t.apply({local.xMin, local.yMax}));
  b.include(t.apply({local.xMax, local.yMax}));
  return b;
}

}  // namespace

Bounds DisplayObject::contentBounds() const {
  return transformedBox(contentTransform(), localBounds());
}

Bounds DisplayObject::parentBounds() const {
  return transformedBox(localTransform(), localBounds());
}

bool DisplayObject::hitTest(float contentX, float contentY) const {
  const Affine t = contentTransform();
  if (std::fabs(t.determinant()) < 1e-12f) return false;  // scaled to nothing
  // The point is taken into local space instead of the box into content space, so a rotated object
  // is tested against its own edges.
  const Vec2 p = t.inverse().apply({contentX, contentY});
  return localBounds().contains(p.x, p.y);
}

void DisplayObject::setTouchListener(TouchListener listener) {
  const bool had = touchListener_ != nullptr;
  touchListener_ = listener ? std::make_shared<const TouchListener>(std::move(listener)) : nullptr;
  // Replacing one listener with another, or clearing an empty one, leaves the counts alone.
  if (had != (touchListener_ != nullptr)) countListeners(had ? -1 : 1);
}

void DisplayObject::countListeners(int n) {
  for (DisplayObject* p = this; p; p = p->parent_) p->listeners_ += n;
}

bool DisplayObject::dispatchTouch(const TouchEvent& e) {
  if (!touchListener_) return false;
  // Removals asked for by the listener wait until it returns, and the object stays alive
  // (held here) while its own listener runs.
  CallbackScope scope;
  // Declared after the scope, so this reference is released before the scope closes and any flush
  // runs.
  const auto self = weak_from_this().lock();
  TouchEvent local = e;
  local.target = this;
  const auto listener = touchListener_;  // the listener may replace itself
  return (*listener)(local);
}

void DisplayObject::attachBody(std::unique_ptr<Body> body) {
  destroyBody();
  body_ = std::move(body);
}

void DisplayObject::destroyBody() { body_.reset(); }

void DisplayObject::syncBody() {
  if (body_) body_->moveToOwner();
}

}  // namespace eng
