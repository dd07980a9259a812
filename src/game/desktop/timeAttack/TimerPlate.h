#pragma once

#include <cstdint>
#include <string>

#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"

namespace eng {
class Display;
}

namespace lumidor {

/// The time-attack timer of a level: m:ss.cc on a plate of its own, left of the run clock and
/// clear of the pause button, in the level's HUD (it goes with the scene).
class TimerPlate {
 public:
  static constexpr float kRight = 413, kTop = 3, kW = 62, kH = 24, kTextSize = 13;

  /// `base`: frames already run before this level (a whole-world run's earlier levels).
  TimerPlate(eng::Display& display, eng::Group& hud, std::uint64_t base);
  /// The level's frames of play so far.
  void show(std::uint64_t levelFrames);
  /// Under the plate, how far ahead (green, negative) or behind (red) the last split of a
  /// whole-world run finished against the best run's.
  void showSplit(eng::Display& display, eng::Group& hud, std::int64_t delta);
  const eng::Text* split() const { return split_.get(); }
  /// What it shows, in frames.
  std::uint64_t frames() const { return frames_; }
  /// The figures as the player reads them ("0:06.66").
  std::string text() const;

 private:
  eng::Ref<eng::Text> minutes_, seconds_, hundredths_;
  eng::Ref<eng::Text> split_;
  std::uint64_t base_;
  std::uint64_t frames_ = 0;
};

}  // namespace lumidor
