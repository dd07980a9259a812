#include <memory>
#include <vector>

#include "engine/display/Group.h"

namespace eng {
namespace {

// Engine-internal and always empty between callbacks, so it carries no state from one test
// or one frame to the next.
struct PendingRemovals {
  // Room made once: a level's first removal (a key taken) allocates nothing in its frame.
  PendingRemovals() { objects.reserve(64); }
  int depth = 0;
  std::vector<std::weak_ptr<DisplayObject>> objects;
};

PendingRemovals& pending() {
  thread_local PendingRemovals queue;
  return queue;
}

}  // namespace

void RemovalQueue::open() { ++pending().depth; }

void RemovalQueue::close() {
  PendingRemovals& q = pending();
  if (q.depth > 0 && --q.depth == 0) flush();
}

bool RemovalQueue::deferring() { return pending().depth > 0; }

void RemovalQueue::push(DisplayObject& obj) {
  auto weak = obj.weak_from_this();
  if (weak.expired()) {
    obj.removeNowFromParent();  // not shared-owned, so it has no parent to leave
    return;
  }
  pending().objects.push_back(std::move(weak));
}

void RemovalQueue::flush() {
  PendingRemovals& q = pending();
  // Index loop: a removal may queue more (it runs with no scope open, so it should not).
  for (size_t i = 0; i < q.objects.size(); ++i) {
    if (auto obj = q.objects[i].lock()) {
      q.objects[i].reset();
      obj->removeNowFromParent();
    }
  }
  q.objects.clear();
}

}  // namespace eng
