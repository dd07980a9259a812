#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/time/Clock.h"

namespace eng {

using TweenId = std::uint64_t;

enum class Easing { Linear, OutQuad, InQuad, InOutQuad };

/// What a tween does: time and delay in ms, the target values, and callbacks handed the
/// tweened object.
struct TweenParams {
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  std::optional<float> x, y, rotation, xScale, yScale, alpha;
  std::function<void(DisplayObject&)> onStart;
  std::function<void(DisplayObject&)> onComplete;
};

/// Tweens on the virtual clock (frame step 2, after timers). A completion callback runs once,
/// after the targets are reached, never for a cancelled tween, and never when the object was
/// removed. Callbacks may add or cancel tweens, this one included.
class Tweens {
 public:
  explicit Tweens(const Clock& clock) : clock_(clock) {}

  TweenId to(DisplayObject& obj, TweenParams params);
  /// Stops where it is; no completion. Cancelling a finished tween does nothing.
  void cancel(TweenId id);
  bool isActive(TweenId id) const;
  void update();
  std::size_t activeCount() const;

 private:
  struct Tween {
    TweenId id;
    Ref<DisplayObject> target;
    TweenParams params;
    double startMs;
    bool started = false;
    bool done = false;
    float from[6] = {};
    bool has[6] = {};
    float to[6] = {};
  };
  const Clock& clock_;
  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
};

}  // namespace eng
