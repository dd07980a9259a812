#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Clock.h"

namespace eng {

/// Identifies a tween; stays valid (and harmless) after the tween ends. 0 is never a tween.
using TweenId = std::uint64_t;

enum class Easing { Linear, OutQuad, InQuad, InOutQuad };

/// Eased progress for a linear progress `t` in [0, 1]; 0 -> 0 and 1 -> 1 exactly.
float ease(Easing easing, float t);

/// What a tween does: time and delay in ms of virtual time, the target values (unset ones are
/// left alone), and callbacks handed the tweened object.
struct TweenParams {
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  std::optional<float> x, y, rotation, xScale, yScale, alpha;
  /// Once the delay has passed, before the first change; the start values are read after it.
  std::function<void(DisplayObject&)> onStart;
  /// Once, after every target has been set exactly.
  std::function<void(DisplayObject&)> onComplete;
};

/// Tweens on the virtual clock (frame step 2, after timers).
///
/// A tween holds its object by Ref: once the object is removed the tween ends quietly, never
/// touching the object and calling nothing. A completion callback runs once, after the targets
/// are reached, and never for a cancelled tween. Callbacks run inside a CallbackScope and may
/// add or cancel tweens, this one included (cancelling the tween that is completing does
/// nothing). A tween added from a callback makes its first change on a later frame.
class Tweens {
 public:
  explicit Tweens(const Clock& clock) : clock_(clock) {}

  /// Starts a tween now (its delay counts from the clock's time). Negative time or delay = 0.
  TweenId to(DisplayObject& obj, TweenParams params);
  /// Stops where it is; no completion. Cancelling a finished tween does nothing.
  void cancel(TweenId id);
  bool isActive(TweenId id) const;
  /// Not re-entrant: a call from inside a tween callback does nothing.
  void update();
  std::size_t activeCount() const;
  /// Room for `count` tweens running at once, so starting them allocates nothing.
  void reserve(std::size_t count) {
    tweens_.reserve(count);
    added_.reserve(count);
  }
  /// Scene epochs, as Events keeps them: what is started takes the current epoch (0, the
  /// run's own, before the first scene), and a change of scene drops what the scene it leaves
  /// started, so nothing of a scene moves after it.
  void setEpoch(std::uint64_t epoch) { epoch_ = epoch; }
  /// Cancels everything started under epochs 1..`epoch`.
  void dropThrough(std::uint64_t epoch);

 private:
  static constexpr int kProps = 6;  // the Prop values, in order
  struct Tween {
    TweenId id = 0;
    Ref<DisplayObject> target;
    TweenParams params;
    double startMs = 0;
    bool started = false;
    bool done = false;
    std::uint64_t epoch = 0;
    bool has[kProps] = {};
    float from[kProps] = {};
    float to[kProps] = {};
  };
  Tween* find(TweenId id);
  const Tween* find(TweenId id) const;
  /// Advances one tween, marking it done when it is over.
  void step(Tween& t, double now);

  const Clock& clock_;
  std::vector<Tween> tweens_;  // sorted by id; never resized while callbacks run
  std::vector<Tween> added_;   // added during update(), merged after it
  TweenId nextId_ = 1;
  std::uint64_t epoch_ = 0;
  bool updating_ = false;
};

}  // namespace eng
