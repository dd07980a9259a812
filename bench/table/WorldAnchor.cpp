/*
 * Builds a second Box2D world from the game's bodies, fixtures and distance joints, then steps it
 * with no game code attached and reports how long that took. The constructor copies the state once
 * and keeps a map from each game body to its copy. Each later frame() can first carry over the
 * transforms of bodies that are not dynamic, then runs the solver, timing the two parts
 * separately.
 */
#include "WorldAnchor.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>

#include <chrono>

namespace table {

WorldAnchor::WorldAnchor(b2World& game, bool byHand)
    : world_(std::make_unique<b2World>(game.GetGravity())), byHand_(byHand) {
  // These switches change how much work a step does, so they must match the game's for the times
  // to compare.
  world_->SetAllowSleeping(game.GetAllowSleeping());
  world_->SetWarmStarting(game.GetWarmStarting());
  world_->SetContinuousPhysics(game.GetContinuousPhysics());
  world_->SetSubStepping(game.GetSubStepping());
  copies_.reserve(static_cast<std::size_t>(game.GetBodyCount()));
  moves_.reserve(static_cast<std::size_t>(game.GetBodyCount()));
  for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.allowSleep = b->IsSleepingAllowed();
    def.awake = b->IsAwake();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.enabled = b->IsEnabled();
    def.gravityScale = b->GetGravityScale();
    b2Body* copy = world_->CreateBody(&def);
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      // CreateFixture clones the shape, so the copy shares no geometry with the game's world.
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
    copies_.emplace(b, copy);
  }
  // The game makes distance joints alone (pendulums, chains).
  for (b2Joint* j = game.GetJointList(); j; j = j->GetNext()) {
    if (j->GetType() != e_distanceJoint) continue;
    auto* d = static_cast<b2DistanceJoint*>(j);
    b2DistanceJointDef def;
    // Every body was mapped by the loop above, so at() finds both ends; joints therefore have to
    // come after bodies.
    def.bodyA = copies_.at(d->GetBodyA());
    def.bodyB = copies_.at(d->GetBodyB());
    def.localAnchorA = d->GetLocalAnchorA();
    def.localAnchorB = d->GetLocalAnchorB();
    def.length = d->GetLength();
    def.minLength = d->GetMinLength();
    def.maxLength = d->GetMaxLength();
    def.stiffness = d->GetStiffness();
    def.damping = d->GetDamping();
    def.collideConnected = d->GetCollideConnected();
    world_->CreateJoint(&def);
  }
}

WorldAnchor::Seconds WorldAnchor::frame(b2World& game, int substeps) {
  // Emptied even when byHand_ is off, so no move from an earlier frame is applied again.
  moves_.clear();
  if (byHand_) {
    // Only bodies the game still has are visited: a removed one's copy stays where it was.
    for (const b2Body* b = game.GetBodyList(); b; b = b->GetNext()) {
      // Dynamic bodies are left to the copy's own solver.
      if (b->GetType() == b2_dynamicBody) continue;
      const auto it = copies_.find(b);
      // A body created after the constructor ran has no copy.
      if (it == copies_.end()) continue;
      b2Body* copy = it->second;
      // A body that has not moved is skipped, which spares it the cost of a transform update and a
      // wake.
      if (copy->GetPosition() == b->GetPosition() && copy->GetAngle() == b->GetAngle()) continue;
      moves_.push_back({copy, b->GetPosition(), b->GetAngle()});
    }
  }
  using Clock = std::chrono::steady_clock;
  // The search for moved bodies is already done, so only applying the moves is timed.
  const auto start = Clock::now();
  for (const Move& m : moves_) {
    m.copy->SetTransform(m.position, m.angle);
    m.copy->SetAwake(true);
  }
  const auto moved = Clock::now();
  // The substeps together cover a thirtieth of a second: with 2, each is 1/60 s. substeps must be
  // at least 1 for the world to advance.
  const float dt = 1.0f / (30.0f * static_cast<float>(substeps));
  // 8 velocity and 3 position iterations per step.
  for (int i = 0; i < substeps; ++i) world_->Step(dt, 8, 3);
  const auto stepped = Clock::now();
  return {std::chrono::duration<double>(moved - start).count(),
          std::chrono::duration<double>(stepped - moved).count()};
}

}  // namespace table
