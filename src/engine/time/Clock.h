#pragma once

#include <cstdint>

namespace eng {

/// The virtual clock: advanced 1000/30 ms by every frame, never by wall time, so a headless
/// run of N frames is exactly reproducible.
class Clock {
 public:
  static constexpr double kFrameMs = 1000.0 / 30.0;
  double now() const { return nowMs_; }
  std::uint64_t frame() const { return frame_; }
  void advanceFrame() {
    ++frame_;
    nowMs_ = static_cast<double>(frame_) * kFrameMs;
  }

 private:
  double nowMs_ = 0;
  std::uint64_t frame_ = 0;
};

}  // namespace eng
