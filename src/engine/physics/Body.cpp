#include <box2d/b2_body.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_common.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/display/ObjectStore.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

float toMetres(float points) { return points / kPointsPerMetre; }

bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

b2BodyType toBox2d(BodyType type) {
  switch (type) {
    case BodyType::Dynamic:
      return b2_dynamicBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Static:
      break;
  }
  return b2_staticBody;
}

// Box2D aborts on a dynamic shape without area: keep every extent above its slop.
float halfExtent(float points) {
  const float metres = std::isfinite(points) ? std::fabs(points) / 2 / kPointsPerMetre : 0.0f;
  return std::max(metres, b2_linearSlop);
}

}  // namespace

void* Body::operator new(std::size_t bytes) { return objectStore::take(bytes); }

void Body::operator delete(void* block, std::size_t bytes) noexcept {
  objectStore::give(block, bytes);
}

void Body::stock(std::size_t count) { objectStore::stock(sizeof(Body), count); }

Body::Body(PhysicsWorld& world, DisplayObject& owner, const BodyDef& def)
    : world_(&world),
      owner_(owner),
      ownerRef_(owner.weak_from_this()),
      type_(def.type),
      sensor_(def.isSensor),
      round_(def.radius.has_value()) {
  b2BodyDef bd;
  bd.type = toBox2d(def.type);
  if (finite(owner.x(), owner.y())) bd.position.Set(toMetres(owner.x()), toMetres(owner.y()));
  if (std::isfinite(owner.rotation())) bd.angle = owner.rotation() * kRadiansPerDegree;
  bd.fixedRotation = def.fixedRotation;
  bd.bullet = def.isBullet;
  bd.userData.pointer = reinterpret_cast<uintptr_t>(this);

  b2PolygonShape box;
  b2CircleShape circle;
  b2FixtureDef fd;
  if (def.radius) {
    circle.m_radius = halfExtent(2 * *def.radius);
    fd.shape = &circle;
  } else {
    const Vec2 size = def.box.value_or(Vec2{owner.width() * std::fabs(owner.xScale()),
                                            owner.height() * std::fabs(owner.yScale())});
    box.SetAsBox(halfExtent(size.x), halfExtent(size.y));
    fd.shape = &box;
  }
  fd.density = std::isfinite(def.density) ? std::max(def.density, 0.0f) : 0.0f;
  fd.friction = std::isfinite(def.friction) ? std::max(def.friction, 0.0f) : 0.0f;
  fd.restitution = std::isfinite(def.bounce) ? std::max(def.bounce, 0.0f) : 0.0f;
  fd.isSensor = def.isSensor;

  body_ = world.raw().CreateBody(&bd);
  body_->CreateFixture(&fd);
  if (def.type == BodyType::Dynamic && body_->GetMass() <= 0.0f) {
    // Box2D 2.4 leaves a dynamic body without density massless, and a massless body never
    // moves. Give it the classic minimum: 1 kg, and no turning (no inertia).
    const b2MassData minimum{1.0f, b2Vec2_zero, 0.0f};
    body_->SetMassData(&minimum);
  }
  world.bodies_.push_back(this);
  if (def.type != BodyType::Static) world.moving_.push_back(this);
}

Body::~Body() {
  if (!world_) return;
  // Box2D reports the end of this body's contacts from here; the queue takes them.
  if (body_) world_->raw().DestroyBody(body_);
  world_->forget(*this);
}

Vec2 Body::linearVelocity() const {
  if (!body_) return {};
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x * kPointsPerMetre, v.y * kPointsPerMetre};
}

void Body::setLinearVelocity(float vx, float vy) {
  if (!body_ || !finite(vx, vy)) return;
  body_->SetLinearVelocity(b2Vec2(toMetres(vx), toMetres(vy)));
}

void Body::applyForce(float fx, float fy, float atX, float atY) {
  if (!body_ || !finite(fx, fy) || !finite(atX, atY)) return;
  constexpr float kFrameSeconds = 1.0f / 30.0f;
  body_->ApplyLinearImpulse(b2Vec2(fx * kFrameSeconds, fy * kFrameSeconds),
                            b2Vec2(toMetres(atX), toMetres(atY)), true);
}

float Body::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() / kRadiansPerDegree : 0.0f;
}

void Body::setAngularVelocity(float degreesPerSecond) {
  if (!body_ || !std::isfinite(degreesPerSecond)) return;
  body_->SetAngularVelocity(degreesPerSecond * kRadiansPerDegree);
}

void Body::setSensor(bool sensor) {
  sensor_ = sensor;
  if (world_ && world_->delivering()) {
    world_->queueSensorSwitch(*this, sensor);
  } else {
    applySensor(sensor);
  }
}

void Body::applySensor(bool sensor) {
  if (!body_) return;
  for (b2Fixture* f = body_->GetFixtureList(); f; f = f->GetNext()) f->SetSensor(sensor);
}

void Body::setAwake(bool awake) {
  if (body_) body_->SetAwake(awake);
}

void Body::setGravityScale(float scale) {
  if (body_ && std::isfinite(scale)) body_->SetGravityScale(scale);
}

void Body::moveToOwner() {
  if (!body_ || !finite(owner_.x(), owner_.y()) || !std::isfinite(owner_.rotation())) return;
  const b2Vec2 at(toMetres(owner_.x()), toMetres(owner_.y()));
  const float angle = owner_.rotation() * kRadiansPerDegree;
  if (type_ == BodyType::Static && at == body_->GetPosition() &&
      (angle == body_->GetAngle() || turnsUnseen())) {
    // Nothing Box2D could tell apart: SetTransform would only recompute the same box in the
    // broad phase (a wheel spinning on the spot, every frame).
    return;
  }
  body_->SetTransform(at, angle);
  body_->SetAwake(true);
}

bool Body::turnsUnseen() const {
  // A circle on the body's centre looks the same at every angle, unless a joint holds the body
  // off that centre.
  return round_ && !body_->GetJointList();
}

}  // namespace eng
