#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/time/Clock.h"

namespace eng {

/// Identifies a timer; stays valid (and harmless) after the timer finishes or is cancelled.
using TimerId = std::uint64_t;

/// Timers on the virtual clock. A timer fires at most once per frame.
class Timers {
 public:
  explicit Timers(const Clock& clock) : clock_(clock) {}

  /// Calls `fn` after every `delayMs`, `repeat` times (0 or -1: forever). The first firing is
  /// at the first frame whose time reaches start + delay.
  TimerId add(double delayMs, std::function<void()> fn, int repeat = 1);
  /// Pausing keeps the remaining time. Pausing a paused, finished or cancelled timer, or
  /// resuming a running one, does nothing.
  void pause(TimerId id);
  void resume(TimerId id);
  void cancel(TimerId id);
  bool isActive(TimerId id) const;  ///< neither finished nor cancelled
  bool isPaused(TimerId id) const;
  /// Fires the timers that are due at the clock's time (frame step 2).
  void update();
  std::size_t activeCount() const;

 private:
  struct Timer {
    TimerId id;
    double delayMs;
    double dueMs;
    double remainingMs;  // while paused
    int repeatsLeft;     // <= 0: forever
    bool paused = false;
    bool done = false;
    std::function<void()> fn;
  };
  Timer* find(TimerId id);
  const Timer* find(TimerId id) const;

  const Clock& clock_;
  std::vector<Timer> timers_;
  TimerId nextId_ = 1;
};

}  // namespace eng
