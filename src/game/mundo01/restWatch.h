#pragma once

// When a leaping body (the fireballs of levels 6 and 8) has come to rest and may leap again.

#include <cmath>

namespace lumidor {

/// Told a body's vertical speed once a frame, says when it is at rest. A ball lying on a floor
/// reads a few millionths of a point a second, or exactly 0 on a perfectly flat one; rolling,
/// it can read a little more. At the top of a leap the speed also crosses 0, but it changes by
/// about 10 points a second every frame there, so it is never this slow two frames in a row.
class RestWatch {
 public:
  static constexpr float kSlowSpeed = 0.05f;  ///< points per second

  /// True on the second frame in a row this slow: the body is at rest. A body that has not
  /// moved yet counts as slow the frame before, so it leaps on its first frame.
  bool atRest(float vy) {
    const bool slow = std::fabs(vy) < kSlowSpeed;
    const bool rest = slow && wasSlow_;
    wasSlow_ = slow && !rest;  // after a leap it must come to rest again
    return rest;
  }

 private:
  bool wasSlow_ = true;
};

}  // namespace lumidor
