#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/display/Geometry.h"

namespace eng {

class Group;
class Body;
class RenderContext;
class Stage;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* toString(TouchPhase phase);

/// One touch event in content points. `target` is the object the event is delivered to
/// (null for global listeners).
struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;            ///< where the finger is now
  float xStart = 0, yStart = 0;  ///< where this touch began
  int id = 0;                    ///< stable for one finger from Began to Ended/Cancelled
  class DisplayObject* target = nullptr;
};

/// Returns true when the touch is handled; an unhandled touch goes on to the objects below
/// and then to the global touch listeners.
using TouchListener = std::function<bool(const TouchEvent&)>;

/// The properties a tween can drive.
enum class Prop { X, Y, Rotation, XScale, YScale, Alpha };

/// Base of everything in the display list. Owned by its parent Group (through shared_ptr; the
/// parent holds the only owning pointer). Anything else holds a Ref (weak_ptr) and checks it.
///
/// Position is the object's centre in its parent's coordinates. Writing x, y or rotation of an
/// object with a body moves the body at once (static bodies included).
class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject(float width, float height);
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  float x() const { return x_; }
  float y() const { return y_; }
  void setX(float x);
  void setY(float y);
  void setPosition(float x, float y);
  /// Degrees, clockwise on screen.
  float rotation() const { return rotation_; }
  void setRotation(float degrees);
  /// Position and angle at once: a body follows in one move, not one per coordinate.
  void setPose(float x, float y, float degrees);
  float xScale() const { return xScale_; }
  float yScale() const { return yScale_; }
  void setXScale(float s) { xScale_ = s; }
  void setYScale(float s) { yScale_ = s; }
  void setScale(float sx, float sy) {
    xScale_ = sx;
    yScale_ = sy;
  }
  float alpha() const { return alpha_; }
  void setAlpha(float a);
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }

  /// Unscaled size in points as created (a group: its children's extent).
  virtual float width() const { return width_; }
  virtual float height() const { return height_; }

  float get(Prop p) const;
  void set(Prop p, float v);

  /// The game's tag, compared by collision listeners.
  std::string myName;
  /// False: the keys never put the focus on it (a backdrop that only catches stray touches).
  bool focusable = true;

  Group* parent() const { return parent_; }
  /// Removes this object (and its body, and its children) from its parent. Inside any engine
  /// callback the removal is deferred until that callback returns, so a listener may remove
  /// the object it was handed.
  void removeSelf();
  bool isRemoved() const { return removed_; }

  /// Transform from local to content coordinates, through every parent.
  Affine contentTransform() const;
  /// Local transform (position, rotation, scale) within the parent.
  Affine localTransform() const;
  /// The axis-aligned box as drawn on screen, in content coordinates.
  Bounds contentBounds() const;
  /// The axis-aligned box in the parent's coordinates. For an object with a body these are
  /// world coordinates, whatever a camera does to the groups above it.
  Bounds parentBounds() const;
  /// True when the content point lies inside the object's drawn shape (its local box).
  virtual bool hitTest(float contentX, float contentY) const;
  /// This object as a group, or null: a walk of the whole tree (every touch) asks it of every
  /// object, where a dynamic_cast costs several times more.
  virtual Group* asGroup() { return nullptr; }

  /// An empty listener removes it. May be called from the object's own listener.
  void setTouchListener(TouchListener listener);
  bool hasTouchListener() const { return touchListener_ != nullptr; }
  /// How many objects of this subtree (this one included) have a touch listener: a touch's
  /// walk of the tree skips the parts where no one listens.
  int listeners() const { return listeners_; }
  /// Calls the listener with `target` set to this object, inside a CallbackScope (so the
  /// listener may remove the object). False when there is no listener or it did not handle it.
  bool dispatchTouch(const TouchEvent& e);

  /// Physics body, or null. Created through PhysicsWorld::addBody.
  Body* body() const { return body_.get(); }
  /// Takes ownership of a body (replacing any previous one).
  void attachBody(std::unique_ptr<Body> body);
  void destroyBody();
  /// For the physics world: copies a body's pose (parent coordinates, degrees) into the object
  /// without moving the body back.
  void placeFromBody(float x, float y, float degrees) {
    x_ = x;
    y_ = y;
    rotation_ = degrees;
  }

  /// Draws this object with the parent's transform and alpha. Not called when invisible.
  virtual void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const = 0;

  /// The box the object covers in its own coordinates: centred on (0, 0) for a shape, the
  /// children's extent for a group.
  virtual Bounds localBounds() const;

 protected:
  friend class Group;
  friend class RemovalQueue;
  /// Marks this object (and a group's children) removed and destroys their bodies.
  virtual void markRemoved();
  /// Removal as it happens when no callback defers it.
  void removeNowFromParent();
  /// Adds n to the listener count of this object and every group above it.
  void countListeners(int n);
  float width_ = 0, height_ = 0;

 private:
  void syncBody();

  float x_ = 0, y_ = 0, rotation_ = 0, xScale_ = 1, yScale_ = 1, alpha_ = 1;
  bool visible_ = true;
  bool removed_ = false;
  Group* parent_ = nullptr;
  int listeners_ = 0;
  // Shared so a dispatch keeps the running listener alive without copying the function (and
  // its captures) on every touch: a finger held on a button is a touch every frame.
  std::shared_ptr<const TouchListener> touchListener_;
  std::unique_ptr<Body> body_;
};

/// A non-owning reference that can tell when its object is gone.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T& obj)  // NOLINT(google-explicit-constructor): a Ref is made from any live object
      : ptr_(std::static_pointer_cast<T>(obj.shared_from_this())), raw_(&obj) {}
  Ref(T* obj) {  // NOLINT(google-explicit-constructor)
    if (obj) ptr_ = std::static_pointer_cast<T>(obj->shared_from_this());
    raw_ = obj;
  }
  /// The object, or null when it has been destroyed or removed. Objects live and die on the
  /// main thread, so asking whether it still lives is enough: no lock (two atomic counts) for
  /// every look at it, which the levels do for each moving piece every frame.
  T* get() const { return (!raw_ || ptr_.expired() || raw_->isRemoved()) ? nullptr : raw_; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_.reset();
    raw_ = nullptr;
  }

 private:
  std::weak_ptr<T> ptr_;
  T* raw_ = nullptr;
};

}  // namespace eng
