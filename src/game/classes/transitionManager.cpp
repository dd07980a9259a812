#include "game/classes/transitionManager.h"

#include <vector>

namespace lumidor {

int transitionManager::add(eng::DisplayObject& object, eng::TweenParams params) {
  const int id = transitionId;
  const std::uint32_t serial = nextSerial_++;

  TransitionEntry entry;
  entry.object = eng::Ref<eng::DisplayObject>(object);
  entry.callerDone = std::move(params.onComplete);
  entry.serial = serial;
  // Small enough to live inside the std::function: a chain of tweens allocates no closure.
  params.onComplete = [this, id, serial](eng::DisplayObject& obj) { complete(id, serial, obj); };
  entry.params = params;
  // Registered before the tween starts, so a zero-length tween that completes at once finds it.
  if (spare_.empty()) {
    db[id] = std::move(entry);
  } else {
    auto node = std::move(spare_.back());
    spare_.pop_back();
    node.key() = id;
    node.mapped() = std::move(entry);
    auto placed = db.insert(std::move(node));
    // An id still taken is replaced, as the plain assignment above does.
    if (!placed.inserted) placed.position->second = std::move(placed.node.mapped());
  }
  ++transitionId;
  ++goingOn;
  eng::TweenId tween = tweens_.to(object, std::move(params));
  auto it = db.find(id);
  if (it != db.end() && it->second.serial == serial) it->second.transition = tween;
  return id;
}

void transitionManager::reserve(std::size_t count) {
  tweens_.reserve(count);
  // Every node ever made may end up spare at once.
  spare_.reserve(count + db.size());
  for (int key = -1; spare_.size() < count; --key) {
    auto node = db.extract(db.try_emplace(key).first);
    spare_.push_back(std::move(node));
  }
}

void transitionManager::complete(int id, std::uint32_t serial, eng::DisplayObject& obj) {
  auto it = db.find(id);
  if (it == db.end() || it->second.serial != serial) return;
  // The caller's callback runs with its entry still registered; it may freeze or clear the
  // registry, and may add tweens that reuse this id after a clearing.
  if (auto done = std::move(it->second.callerDone)) done(obj);
  it = db.find(id);
  if (it != db.end() && it->second.serial == serial) {
    auto node = db.extract(it);
    node.mapped() = TransitionEntry{};  // holds nothing of the finished tween
    spare_.push_back(std::move(node));
    --goingOn;
  }
}

bool transitionManager::pauseAll() {
  if (paused) return false;
  cancelAll(true);
  paused = true;
  return true;
}

bool transitionManager::cancelAll(bool keep) {
  if (goingOn <= 0) {
    if (!keep) paused = false;
    return false;
  }
  std::vector<eng::TweenId> running;
  for (auto& [id, entry] : db) {
    if (entry.transition) {
      running.push_back(*entry.transition);
      entry.transition.reset();
    }
  }
  if (!keep) {
    paused = false;
    // The nodes stay for the next level's tweens.
    while (!db.empty()) {
      auto node = db.extract(db.begin());
      node.mapped() = TransitionEntry{};
      spare_.push_back(std::move(node));
    }
    goingOn = 0;
    transitionId = 1;
  }
  // Cancelling a tween that has just completed does nothing.
  for (eng::TweenId t : running) tweens_.cancel(t);
  return true;
}

}  // namespace lumidor
