/*
 * Moves object properties from their current values to targets over virtual time. A new tween
 * joins the main list, or a side list while an update is running; each update steps the main list,
 * then erases finished tweens and merges the side list. Cancelling and dropping by epoch only set
 * a flag, so entries stay put while callbacks run. Both lists stay sorted by id, which the binary
 * search needs.
 */
#include "engine/time/Tweens.h"

#include <algorithm>
#include <initializer_list>

#include "engine/display/Group.h"

namespace eng {

namespace {

// Frame times are rounded doubles, so a tween due exactly on a frame could otherwise miss it by a
// tiny fraction and end a frame late.
constexpr double kEpsilonMs = 1e-6;

template <class Vec>
auto findIn(Vec& v, TweenId id) -> decltype(v.data()) {
  auto it = std::lower_bound(v.begin(), v.end(), id,
                             [](const auto& t, TweenId key) { return t.id < key; });
  return (it != v.end() && it->id == id) ? &*it : nullptr;
}

}  // namespace

float ease(Easing easing, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (easing) {
    case Easing::Linear:
      return t;
    case Easing::InQuad:
      return t * t;
    case Easing::OutQuad:
      return t * (2 - t);
    // The two halves meet at 0.5; at t = 0.75 the second gives -1 + 2.5 * 0.75 = 0.875.
    case Easing::InOutQuad:
      return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
  }
  return t;
}

TweenId Tweens::to(DisplayObject& obj, TweenParams params) {
  Tween t;
  t.id = nextId_++;
  t.target = Ref<DisplayObject>(obj);
  if (!(params.time > 0)) params.time = 0;  // also NaN
  if (!(params.delay > 0)) params.delay = 0;
  // This order must match the Prop values, because step() casts the same index to Prop.
  const std::optional<float>* targets[kProps] = {&params.x,      &params.y,      &params.rotation,
                                                 &params.xScale, &params.yScale, &params.alpha};
  for (int p = 0; p < kProps; ++p) {
    t.has[p] = targets[p]->has_value();
    if (t.has[p]) t.to[p] = **targets[p];
  }
  t.params = std::move(params);
  t.startMs = clock_.now();
  t.epoch = epoch_;
  const TweenId id = t.id;
  (updating_ ? added_ : tweens_).push_back(std::move(t));
  return id;
}

Tweens::Tween* Tweens::find(TweenId id) {
  if (Tween* t = findIn(tweens_, id)) return t;
  return findIn(added_, id);
}

const Tweens::Tween* Tweens::find(TweenId id) const {
  if (const Tween* t = findIn(tweens_, id)) return t;
  return findIn(added_, id);
}

// dropThrough(2) ends tweens from epochs 1 and 2 but spares those from 0 and 3.
void Tweens::dropThrough(std::uint64_t epoch) {
  for (std::vector<Tween>* list : {&tweens_, &added_})
    for (Tween& t : *list)
      if (t.epoch != 0 && t.epoch <= epoch) t.done = true;
}

void Tweens::cancel(TweenId id) {
  if (Tween* t = find(id)) t->done = true;
}

bool Tweens::isActive(TweenId id) const {
  const Tween* t = find(id);
  return t && !t->done;
}

void Tweens::step(Tween& t, double now) {
  DisplayObject* obj = t.target.get();
  if (!obj) {
    t.done = true;  // removed: end without a word
    return;
  }
  // Started at 1000 with delay 100 and time 200, a tween at 1200 has elapsed 100: a linear move
  // from 10 to 30 stands at 20.
  const double elapsed = now - t.startMs - t.params.delay;
  if (elapsed + kEpsilonMs < 0) return;
  if (!t.started) {
    t.started = true;
    if (t.params.onStart) {
      CallbackScope scope;
      t.params.onStart(*obj);
    }
    // The callback may have cancelled the tween or removed the object (flushed as its scope
    // closed).
    obj = t.target.get();
    if (t.done || !obj) {
      t.done = true;
      return;
    }
    for (int p = 0; p < kProps; ++p) {
      if (t.has[p]) t.from[p] = obj->get(static_cast<Prop>(p));
    }
  }
  // A zero time finishes on its first step, so the division below never sees it.
  const bool finished = elapsed + kEpsilonMs >= t.params.time;
  const float k =
      finished ? 1.0f : ease(t.params.easing, static_cast<float>(elapsed / t.params.time));
  for (int p = 0; p < kProps; ++p) {
    if (!t.has[p]) continue;
    obj->set(static_cast<Prop>(p), finished ? t.to[p] : t.from[p] + (t.to[p] - t.from[p]) * k);
  }
  if (!finished) return;
  // Set before onComplete, so the callback already finds this tween inactive.
  t.done = true;
  if (t.params.onComplete) {
    CallbackScope scope;
    t.params.onComplete(*obj);
  }
}

void Tweens::update() {
  if (updating_) return;
  updating_ = true;
  const double now = clock_.now();
  // Callbacks only append to added_, so tweens_ keeps its storage while they run.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!tweens_[i].done) step(tweens_[i], now);
  }
  updating_ = false;
  std::erase_if(tweens_, [](const Tween& t) { return t.done; });
  // Ids only grow, so appending keeps the list sorted. Tweens cancelled before their first step
  // are dropped here.
  for (Tween& t : added_) {
    if (!t.done) tweens_.push_back(std::move(t));
  }
  added_.clear();
}

// Finished or cancelled entries can linger until an update clears them, so the list sizes alone
// would count too many.
std::size_t Tweens::activeCount() const {
  auto live = [](const Tween& t) { return !t.done; };
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                  std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace eng
