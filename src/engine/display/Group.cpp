/*
 * Keeps an ordered list of owned children in step with their parent pointers and with the listener
 * counts of this group and its ancestors. insert and take change all three together, so a child
 * can move between groups without upsetting the counts. Removal marks the subtree first, which
 * destroys its bodies, and only then unlinks and releases it. Drawing and measuring walk the list
 * from the bottom up and recurse into nested groups.
 */
#include "engine/display/Group.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace eng {

Group::~Group() {
  // Children (and their bodies) go before the group's own body and fields.
  removeAll();
}

std::shared_ptr<DisplayObject> Group::take(DisplayObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  // Ownership moves out before the erase, so the child outlives its slot and the caller decides
  // whether it is kept or destroyed.
  std::shared_ptr<DisplayObject> owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  if (owned->listeners_ != 0) countListeners(-owned->listeners_);
  return owned;
}

void Group::insert(std::shared_ptr<DisplayObject> child, int index) {
  if (!child) return;
  // A group cannot hold itself or one of its ancestors.
  for (const DisplayObject* p = this; p; p = p->parent_) {
    if (p == child.get()) return;
  }
  if (child->parent_) child->parent_->take(*child);
  // Counted after take(), because a move within the same group has just shortened the list: in a
  // group of three, index 3 now exceeds the count of 2 and means the top.
  const int count = numChildren();
  const auto at = (index < 0 || index > count) ? count : index;
  child->parent_ = this;
  if (child->listeners_ != 0) countListeners(child->listeners_);
  children_.insert(children_.begin() + at, std::move(child));
}

void Group::insert(DisplayObject& child, int index) {
  // Only an object already owned by a group (or a shared_ptr) can be moved.
  if (auto owned = child.weak_from_this().lock()) insert(std::move(owned), index);
}

int Group::indexOf(const DisplayObject& child) const {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == &child) return static_cast<int>(i);
  }
  return -1;
}

void Group::toFront(DisplayObject& child) {
  const int i = indexOf(child);
  if (i < 0) return;
  // The others keep their order: with B at index 1, A B C D becomes A C D B.
  std::rotate(children_.begin() + i, children_.begin() + i + 1, children_.end());
}

void Group::toBack(DisplayObject& child) {
  const int i = indexOf(child);
  if (i < 0) return;
  // With C at index 2, A B C D becomes C A B D.
  std::rotate(children_.begin(), children_.begin() + i, children_.begin() + i + 1);
}

void Group::removeNow(DisplayObject& child) {
  if (indexOf(child) < 0) return;
  child.markRemoved();  // bodies go while the tree is still whole
  auto owned = take(child);
  owned.reset();  // the last owner: the object and its subtree are destroyed here
}

void Group::removeAll() {
  for (auto& c : children_) c->markRemoved();
  std::vector<std::shared_ptr<DisplayObject>> gone;
  // Swapping first leaves children_ empty while the children are being destroyed, so nothing can
  // reach a half-destroyed one through this group.
  gone.swap(children_);
  int listening = 0;
  for (auto& c : gone) {
    c->parent_ = nullptr;
    listening += c->listeners_;
  }
  if (listening != 0) countListeners(-listening);
  gone.clear();
}

void Group::markRemoved() {
  DisplayObject::markRemoved();
  for (auto& c : children_) c->markRemoved();
}

Bounds Group::localBounds() const {
  bool any = false;
  Bounds box;
  for (const auto& c : children_) {
    const Affine t = c->localTransform();
    const Bounds cb = c->localBounds();
    const Vec2 corners[4] = {t.apply({cb.xMin, cb.yMin}), t.apply({cb.xMax, cb.yMin}),
                             t.apply({cb.xMin, cb.yMax}), t.apply({cb.xMax, cb.yMax})};
    for (const Vec2& p : corners) {
      // The first corner seeds the box so that the origin is not counted in by accident. A group
      // with no children gives a zero box at its origin; hidden children do count.
      if (!any) box = {p.x, p.y, p.x, p.y};
      any = true;
      box.include(p);
    }
  }
  return box;
}

float Group::width() const { return localBounds().width(); }

float Group::height() const { return localBounds().height(); }

void Group::draw(RenderContext& rc, const Affine& parentTransform, float parentAlpha) const {
  // Alpha multiplies down the tree, so 0.5 inside 0.5 draws at 0.25, and a group at 0 skips its
  // whole subtree.
  const float a = parentAlpha * alpha();
  if (a <= 0) return;
  const Affine t = parentTransform * localTransform();
  for (size_t i = 0; i < children_.size(); ++i) {
    const DisplayObject& c = *children_[i];
    if (!c.isVisible() || rc.skips(c)) continue;
    c.draw(rc, t, a);
    // Drawn straight after its object, so siblings higher in the list can cover the ring.
    if (&c == rc.focusRing) drawFocusRing(rc, c);
  }
}

}  // namespace eng
