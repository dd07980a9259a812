/*
 * Throws a resting body up again, judging rest from the vertical speeds of two successive frames,
 * and builds the water balls.
 */
#include "game/mundo01/leapers.h"

#include <cmath>

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mundo01/tags.h"

namespace lumidor {

namespace {

constexpr float kBallRadius = 5;
constexpr eng::Color kBallFill{255, 187, 32, 255}, kBallStroke{232, 100, 6, 255};

}  // namespace

void Leaper::frame(bool active) {
  eng::DisplayObject* obj = obj_.get();
  if (!obj || !obj->body()) return;
  eng::Body& body = *obj->body();
  const eng::Vec2 v = body.linearVelocity();
  const bool atRest = std::abs(v.y) <= kRestSpeed && std::abs(lastVy_) <= kRestSpeed;
  // Kept while inactive too, so a leaper woken after lying still can leap on its first active
  // frame.
  lastVy_ = v.y;
  if (active && atRest) {
    body.setLinearVelocity(-v.x, -kLeapSpeed);
    // Remembering -370 instead of the resting speed rules out a second leap on the next frame,
    // whatever speed the body then reports.
    lastVy_ = -kLeapSpeed;
  }
}

eng::Circle& addWaterBall(eng::Engine& engine, eng::Group& group, eng::Vec2 c) {
  eng::Circle& ball = engine.display.newCircle(group, c.x, c.y, kBallRadius);
  ball.paint.fill = kBallFill;
  ball.paint.stroke = kBallStroke;
  ball.paint.strokeWidth = 2;
  ball.myName = tags::kWaterBall;
  engine.physics.addBody(
      ball, eng::BodyDef{.type = eng::BodyType::Dynamic, .bounce = 0, .radius = kBallRadius});
  return ball;
}

}  // namespace lumidor
