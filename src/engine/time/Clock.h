#pragma once

#include <cstdint>

namespace eng {

/// The virtual clock: advanced 1000/30 ms by every frame, never by wall time, so a headless
/// run of N frames is exactly reproducible. Time stands still in the frames of a frozen scene
/// (timers and tweens then wait exactly where they were); the frame count goes on.
class Clock {
 public:
  static constexpr double kFrameMs = 1000.0 / 30.0;
  double now() const { return nowMs_; }
  std::uint64_t frame() const { return frame_; }
  void advanceFrame(bool timePasses = true) {
    ++frame_;
    if (!timePasses) return;
    ++ticks_;
    nowMs_ = static_cast<double>(ticks_) * kFrameMs;
  }

 private:
  double nowMs_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t ticks_ = 0;  // frames in which time passed
};

}  // namespace eng
