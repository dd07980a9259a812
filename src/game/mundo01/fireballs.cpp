/*
 * Creates the fireballs and keeps them leaping: add stores each ball with its own leap speed and
 * rest watch, and frame relaunches whichever ball its watch reports at rest.
 */
#include "game/mundo01/fireballs.h"

#include <algorithm>

#include "engine/App.h"
#include "engine/display/Display.h"

namespace lumidor {

namespace {

constexpr eng::Color kFill{255, 187, 32, 255}, kStroke{232, 100, 6, 255};

}  // namespace

eng::Circle& Fireballs::add(eng::Engine& engine, eng::Group& group, const Fireball& f,
                            const char* tag, const eng::BodyDef& body) {
  eng::Circle& ball = engine.display.newCircle(group, f.cx, f.cy, kRadius);
  ball.paint.fill = kFill;
  ball.paint.stroke = kStroke;
  ball.paint.strokeWidth = f.strokeWidth;
  ball.myName = tag;
  engine.physics.addBody(ball, body);
  balls_.push_back({eng::Ref<eng::Circle>(ball), f.leap, {}});
  return ball;
}

void Fireballs::frame() {
  for (Placed& p : balls_) {
    eng::Circle* ball = p.ball.get();
    // An entry whose ball or body is gone stays in the list and is skipped.
    if (!ball || !ball->body()) continue;
    const eng::Vec2 v = ball->body()->linearVelocity();
    if (p.rest.atRest(v.y)) ball->body()->setLinearVelocity(-v.x, p.leap);
  }
}

bool Fireballs::holds(const eng::DisplayObject* obj) const {
  // The null test matters: an entry whose ball is gone also yields null and would match a null
  // obj.
  return obj && std::any_of(balls_.begin(), balls_.end(),
                            [obj](const Placed& p) { return p.ball.get() == obj; });
}

}  // namespace lumidor
