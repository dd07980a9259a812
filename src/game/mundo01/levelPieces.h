#pragma once

// The records a level's tables are written in: pictures, invisible boxes, materials, and the
// two motion patterns hazards share (a path driven by the level's phase counter, and an endless
// chain of tweens).

#include <optional>

#include "engine/physics/PhysicsWorld.h"

namespace lumidor {

/// A static body of the given material.
constexpr eng::BodyDef solid(float density, float friction, float bounce) {
  return eng::BodyDef{
      .type = eng::BodyType::Static, .density = density, .friction = friction, .bounce = bounce};
}
/// A dynamic body of the given material.
constexpr eng::BodyDef dynamic(float density, float friction, float bounce) {
  return eng::BodyDef{
      .type = eng::BodyType::Dynamic, .density = density, .friction = friction, .bounce = bounce};
}
/// The physics world's default material on a static body: density 1, friction 0.3, bounce 0.2.
inline constexpr eng::BodyDef kSolid = solid(1, 0.3f, 0.2f);
/// A static body that only collides: no friction, no bounce.
inline constexpr eng::BodyDef kSlick = solid(0, 0, 0);

/// An image by its centre. The body, if any, takes the drawn (scaled) size unless it names one.
struct Picture {
  const char* file;
  float w, h;
  float cx, cy;
  const char* tag = nullptr;  ///< nullptr: untagged
  std::optional<eng::BodyDef> body = std::nullopt;
  float scale = 1;
  float rotation = 0;  ///< degrees, clockwise
};

/// An invisible box by its top-left corner: it collides, or with no body only carries its tag.
struct Box {
  float left, top, w, h;
  const char* tag = nullptr;
  std::optional<eng::BodyDef> body = kSolid;
  float radius = 0;  ///< > 0: a rounded box
};

/// A path of the level's phase counter t (0 at build, + phaseStep each frame):
///   x = cx + rx cos(kx t + px),  y = cy + ry sin(ky t + py),
/// and `spin` degrees of turn each frame. rx = 0 (or ry = 0) keeps that coordinate fixed.
struct Orbit {
  float cx, cy;
  float rx = 0, ry = 0;
  double kx = 1, ky = 1;
  double px = 0, py = 0;
  float spin = 0;
};

/// One link of an endless tween chain: linear, through the transition registry.
struct TweenLink {
  double time;  ///< ms
  std::optional<float> x = std::nullopt, y = std::nullopt;
  std::optional<float> rotation = std::nullopt, alpha = std::nullopt;
  double delay = 0;  ///< ms
};

}  // namespace lumidor
