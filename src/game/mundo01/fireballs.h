#pragma once

// Fireballs that leap again, their sideways speed turned round, whenever they come to rest.

#include <cstddef>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mundo01/restWatch.h"

namespace eng {
class Engine;
class Group;
}  // namespace eng

namespace lumidor {

/// A fireball by its centre, and the vertical speed it leaps with (points a second, up < 0).
struct Fireball {
  float cx, cy;
  float leap;
  float strokeWidth = 2;
};

class Fireballs {
 public:
  static constexpr float kRadius = 5;
  /// A ball that bounces off what it meets.
  static constexpr eng::BodyDef kBody{.type = eng::BodyType::Dynamic, .radius = kRadius};
  /// A ball leaping from water: it passes through everything until the water makes it solid,
  /// and lands without a bounce.
  static constexpr eng::BodyDef kFromWater{
      .type = eng::BodyType::Dynamic, .bounce = 0, .isSensor = true, .radius = kRadius};

  explicit Fireballs(std::size_t balls) { balls_.reserve(balls); }

  eng::Circle& add(eng::Engine& engine, eng::Group& group, const Fireball& f, const char* tag,
                   const eng::BodyDef& body);
  /// Every ball at rest leaps.
  void frame();
  bool holds(const eng::DisplayObject* obj) const;
  bool empty() const { return balls_.empty(); }

 private:
  struct Placed {
    eng::Ref<eng::Circle> ball;
    float leap;
    RestWatch rest;
  };
  std::vector<Placed> balls_;
};

}  // namespace lumidor
