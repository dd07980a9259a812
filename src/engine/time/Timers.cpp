#include "engine/time/Timers.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/display/Group.h"

namespace eng {

namespace {

// Frame times are multiples of 1000/30 ms: 30 frames must reach a 1000 ms timer exactly.
constexpr double kEpsilonMs = 1e-6;

template <class Vec>
auto findIn(Vec& v, TimerId id) -> decltype(v.data()) {
  auto it = std::lower_bound(v.begin(), v.end(), id,
                             [](const auto& t, TimerId key) { return t.id < key; });
  return (it != v.end() && it->id == id) ? &*it : nullptr;
}

}  // namespace

TimerId Timers::add(double delayMs, std::function<void()> fn, int repeat) {
  if (!(delayMs > 0)) delayMs = 0;  // also NaN
  Timer t;
  t.id = nextId_++;
  t.delayMs = delayMs;
  t.dueMs = clock_.now() + delayMs;
  t.repeatsLeft = repeat > 0 ? repeat : 0;
  t.fn = std::move(fn);
  t.done = !t.fn;
  t.epoch = epoch_;
  const TimerId id = t.id;
  (updating_ ? added_ : timers_).push_back(std::move(t));
  return id;
}

Timers::Timer* Timers::find(TimerId id) {
  if (Timer* t = findIn(timers_, id)) return t;
  return findIn(added_, id);
}

const Timers::Timer* Timers::find(TimerId id) const {
  if (const Timer* t = findIn(timers_, id)) return t;
  return findIn(added_, id);
}

void Timers::pause(TimerId id) {
  Timer* t = find(id);
  if (!t || t->done || t->paused) return;
  t->paused = true;
  t->remainingMs = std::max(0.0, t->dueMs - clock_.now());
}

void Timers::resume(TimerId id) {
  Timer* t = find(id);
  if (!t || t->done || !t->paused) return;
  t->paused = false;
  t->dueMs = clock_.now() + t->remainingMs;
}

void Timers::dropThrough(std::uint64_t epoch) {
  for (std::vector<Timer>* list : {&timers_, &added_})
    for (Timer& t : *list)
      if (t.epoch != 0 && t.epoch <= epoch) t.done = true;
}

void Timers::cancel(TimerId id) {
  if (Timer* t = find(id)) t->done = true;
}

bool Timers::isActive(TimerId id) const {
  const Timer* t = find(id);
  return t && !t->done;
}

bool Timers::isPaused(TimerId id) const {
  const Timer* t = find(id);
  return t && !t->done && t->paused;
}

double Timers::remaining(TimerId id) const {
  const Timer* t = find(id);
  if (!t || t->done) return 0;
  return t->paused ? t->remainingMs : std::max(0.0, t->dueMs - clock_.now());
}

void Timers::update() {
  if (updating_) return;
  updating_ = true;
  const double now = clock_.now();
  // Index loop over the entries present at the start: callbacks only append to added_, so
  // timers_ keeps its storage while a callback runs.
  const std::size_t count = timers_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Timer& t = timers_[i];
    if (t.done || t.paused || now + kEpsilonMs < t.dueMs) continue;
    // State first, so the callback sees this timer as it will be after the firing.
    if (t.repeatsLeft > 0 && --t.repeatsLeft == 0) {
      t.done = true;
    } else {
      t.dueMs += t.delayMs;
      if (t.dueMs < now) t.dueMs = now;  // no backlog beyond one firing per frame
    }
    CallbackScope scope;
    t.fn();
  }
  updating_ = false;
  std::erase_if(timers_, [](const Timer& t) { return t.done; });
  for (Timer& t : added_) {
    if (!t.done) timers_.push_back(std::move(t));
  }
  added_.clear();
}

std::size_t Timers::activeCount() const {
  auto live = [](const Timer& t) { return !t.done; };
  return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), live) +
                                  std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace eng
