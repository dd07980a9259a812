#pragma once

#include <functional>
#include <vector>

#include "engine/time/Timers.h"

namespace lumidor {

/// The timer stash: every timer of the game goes through it, so that the pause overlay can
/// pause and resume them together and a scene can cancel whatever the last one left running.
class timerManager {
 public:
  explicit timerManager(eng::Timers& timers) : timers_(timers) {}

  /// Starts a timer calling `listener` after every `delayMs`, `repeat` times (0 or -1: forever),
  /// and appends its handle to `db`.
  eng::TimerId add(double delayMs, std::function<void()> listener, int repeat = 1);
  /// Pauses every timer in `db`. Pausing a paused or finished timer does nothing.
  void pauseAll();
  /// Resumes every timer in `db`. Resuming a running or finished timer does nothing.
  void resumeAll();
  /// Cancels every timer in `db`; afterwards `db` is empty.
  void cancelAll();

  /// Handles in order of creation; finished timers stay until cancelAll. 0 = an empty slot.
  std::vector<eng::TimerId> db;

 private:
  eng::Timers& timers_;
};

}  // namespace lumidor
