#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/time/Clock.h"

namespace eng {

/// Identifies a timer; stays valid (and harmless) after the timer finishes or is cancelled.
/// 0 is never a timer.
using TimerId = std::uint64_t;

/// Timers on the virtual clock (frame step 2, before tweens). A timer fires at most once per
/// frame, however short its delay.
///
/// Callbacks run inside a CallbackScope (removals deferred until they return) and may add,
/// pause, resume or cancel any timer, their own included. A timer added from a callback fires
/// on a later frame at the earliest.
class Timers {
 public:
  explicit Timers(const Clock& clock) : clock_(clock) {}

  /// Calls `fn` after every `delayMs` (ms of virtual time, negative = 0), `repeat` times
  /// (0 or any negative count: forever). The first firing is at the first frame whose time
  /// reaches now + delay; a repeat is due one delay after the previous due time (a timer that
  /// fell behind fires once per frame until it has caught up with the clock).
  TimerId add(double delayMs, std::function<void()> fn, int repeat = 1);
  /// Pausing keeps the remaining time; resuming restarts it from the clock's time. Pausing a
  /// paused, finished or cancelled timer, or resuming a running one, does nothing.
  void pause(TimerId id);
  void resume(TimerId id);
  /// A cancelled timer never fires again. Cancelling a finished timer does nothing.
  void cancel(TimerId id);
  bool isActive(TimerId id) const;  ///< neither finished nor cancelled (paused counts)
  bool isPaused(TimerId id) const;
  /// Time left before the next firing (ms; the kept time while paused), 0 when not active.
  double remaining(TimerId id) const;
  /// Fires the timers that are due at the clock's time (frame step 2). Not re-entrant: a call
  /// from inside a timer callback does nothing.
  void update();
  std::size_t activeCount() const;
  /// Scene epochs, as Events keeps them: what is started takes the current epoch (0, the
  /// run's own, before the first scene), and a change of scene drops what the scene it leaves
  /// started, so nothing of a scene runs after it.
  void setEpoch(std::uint64_t epoch) { epoch_ = epoch; }
  /// Cancels everything started under epochs 1..`epoch`.
  void dropThrough(std::uint64_t epoch);

 private:
  struct Timer {
    TimerId id = 0;
    double delayMs = 0;
    double dueMs = 0;
    double remainingMs = 0;  // while paused
    int repeatsLeft = 1;     // <= 0: forever
    bool paused = false;
    bool done = false;
    std::uint64_t epoch = 0;
    std::function<void()> fn;
  };
  Timer* find(TimerId id);
  const Timer* find(TimerId id) const;

  const Clock& clock_;
  std::vector<Timer> timers_;  // sorted by id; never resized while callbacks run
  std::vector<Timer> added_;   // added during update(), merged after it
  TimerId nextId_ = 1;
  std::uint64_t epoch_ = 0;
  bool updating_ = false;
};

}  // namespace eng
