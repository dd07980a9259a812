#pragma once

// What leaps out of the sea whenever it comes to rest: level 11's fish and water balls.

#include "engine/display/DisplayObject.h"
#include "engine/display/Geometry.h"
#include "engine/display/Shapes.h"

namespace eng {
class Engine;
class Group;
}  // namespace eng

namespace lumidor {

/// A body that leaps up again, its sideways speed reversed, once it has come to rest.
class Leaper {
 public:
  /// Points a second, upward.
  static constexpr float kLeapSpeed = 370;
  /// "At rest": the vertical speed within this many points a second of zero on two frames in a
  /// row. A body lying on the bottom line keeps a tiny speed from the solver, so an exact zero
  /// may never come; one frame is not enough either, as a leap passes through zero at its top.
  static constexpr float kRestSpeed = 1;

  Leaper() = default;
  explicit Leaper(eng::DisplayObject& obj) : obj_(obj) {}

  /// Once a frame; an inactive leaper only keeps watching its speed.
  void frame(bool active);
  eng::DisplayObject* get() const { return obj_.get(); }

 private:
  eng::Ref<eng::DisplayObject> obj_;
  float lastVy_ = 0;  // built at rest
};

/// A water ball by its centre: a small dynamic ball that lands without a bounce.
eng::Circle& addWaterBall(eng::Engine& engine, eng::Group& group, eng::Vec2 centre);

}  // namespace lumidor
