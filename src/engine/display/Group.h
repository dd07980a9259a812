#pragma once

#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/ObjectStore.h"

namespace eng {

/// A display object that owns an ordered list of children, drawn first to last (the last is
/// on top). Children are placed in the group's coordinates.
class Group : public DisplayObject {
 public:
  Group() : DisplayObject(0, 0) {}
  ~Group() override;
  Group* asGroup() override { return this; }

  /// Constructs a child in place at the top (or at `index`, 0 = bottom) and returns it. Its
  /// storage comes from the object store, so a piece swapped for another costs no allocation.
  template <class T, class... Args>
  T& add(Args&&... args) {
    auto child = std::allocate_shared<T>(Recycled<T>{}, std::forward<Args>(args)...);
    T& ref = *child;
    insert(std::move(child));
    return ref;
  }
  /// Makes the storage of `count` children of type T ahead, for a level that adds them while
  /// it runs. One T is made from `args` (and dropped, never shown) to learn its storage's size.
  template <class T, class... Args>
  static void stock(std::size_t count, Args&&... args) {
    std::allocate_shared<T>(Measured<T>{}, std::forward<Args>(args)...).reset();
    objectStore::stock(MeasuredBytes::last(), count);
  }
  /// Inserts an object, taking it from its current parent if it has one. index < 0: on top.
  void insert(std::shared_ptr<DisplayObject> child, int index = -1);
  /// Moves an object that lives elsewhere into this group (on top, or at index).
  void insert(DisplayObject& child, int index = -1);

  int numChildren() const { return static_cast<int>(children_.size()); }
  DisplayObject& child(int index) const { return *children_.at(static_cast<size_t>(index)); }
  int indexOf(const DisplayObject& child) const;
  void toFront(DisplayObject& child);
  void toBack(DisplayObject& child);
  /// Removes a child now (its body and descendants with it). Prefer DisplayObject::removeSelf.
  void removeNow(DisplayObject& child);
  void removeAll();

  /// The extent of the children (as placed, scaled and rotated) in the group's coordinates.
  float width() const override;
  float height() const override;
  Bounds localBounds() const override;
  /// A group itself is never hit; its children are tested one by one.
  bool hitTest(float, float) const override { return false; }
  void draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const override;

  const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

 protected:
  void markRemoved() override;

 private:
  std::shared_ptr<DisplayObject> take(DisplayObject& child);
  std::vector<std::shared_ptr<DisplayObject>> children_;
};

/// Deferral of removals: while a callback scope is open, removeSelf only queues the object.
/// The engine opens a scope around every listener, timer and tween callback and flushes the
/// queue when the outermost scope closes. One queue per thread, empty between callbacks.
class RemovalQueue {
 public:
  static void open();
  static void close();  ///< flushes when the outermost scope closes
  static bool deferring();
  static void push(DisplayObject& obj);
  static void flush();
};

/// Opens a RemovalQueue scope for the lifetime of the guard.
struct CallbackScope {
  CallbackScope() { RemovalQueue::open(); }
  ~CallbackScope() { RemovalQueue::close(); }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;
};

}  // namespace eng
