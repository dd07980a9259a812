#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_block_allocator.h>
#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_contact_manager.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>
#include <chrono>
#include <numbers>
#include <vector>

#include "engine/display/Group.h"
#include "engine/physics/ContactQueue.h"

namespace eng {

namespace {

constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

b2Vec2 toMetres(Vec2 p) { return {p.x / kPointsPerMetre, p.y / kPointsPerMetre}; }

}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0.0f, 9.8f))),
      contacts_(std::make_unique<ContactQueue>()) {
  // A static hazard moved into a sleeping body would report nothing.
  world_->SetAllowSleeping(false);
  world_->SetContactListener(contacts_.get());
  bodies_.reserve(256);
  moving_.reserve(64);
  pendingSensor_.reserve(8);
}

PhysicsWorld::~PhysicsWorld() {
  // Bodies that outlive the world must not reach into it from their destructors.
  for (Body* body : bodies_) {
    body->world_ = nullptr;
    body->body_ = nullptr;
  }
  world_->SetContactListener(nullptr);
}

Body& PhysicsWorld::addBody(DisplayObject& obj, const BodyDef& def) {
  auto body = std::make_unique<Body>(*this, obj, def);
  Body& ref = *body;
  obj.attachBody(std::move(body));
  return ref;
}

bool PhysicsWorld::newDistanceJoint(DisplayObject& a, DisplayObject& b, Vec2 anchorA,
                                    Vec2 anchorB) {
  Body* bodyA = a.body();
  Body* bodyB = b.body();
  if (!bodyA || !bodyB || bodyA == bodyB || !bodyA->body_ || !bodyB->body_) return false;
  b2DistanceJointDef jd;
  jd.Initialize(bodyA->body_, bodyB->body_, toMetres(anchorA), toMetres(anchorB));
  world_->CreateJoint(&jd);
  return true;
}

int PhysicsWorld::jointCount() const { return world_->GetJointCount(); }

std::size_t PhysicsWorld::queuedContacts() const { return contacts_->entries.size(); }

const std::weak_ptr<DisplayObject>& PhysicsWorld::ownerOf(b2Fixture& fixture) {
  auto* body = reinterpret_cast<Body*>(fixture.GetBody()->GetUserData().pointer);
  // An owner put under a shared_ptr after its body was made: take the reference now. This
  // never throws, even while the owner is being destroyed (it then stays expired).
  if (body->ownerRef_.expired()) body->ownerRef_ = body->owner_.weak_from_this();
  return body->ownerRef_;
}

void PhysicsWorld::reserveContacts(int contacts) {
  // Box2D takes a contact from its block pool, and grows the pool by a malloc of a whole
  // chunk when it is empty: taking that many now and giving them back leaves them pooled.
  // Every contact class is a b2Contact and nothing more, so one size serves them all.
  b2BlockAllocator& pool = *world_->GetContactManager().m_allocator;
  std::vector<void*> blocks(static_cast<std::size_t>(std::max(contacts, 0)));
  for (void*& b : blocks) b = pool.Allocate(sizeof(b2Contact));
  for (void* b : blocks) pool.Free(b, sizeof(b2Contact));
  // The pairs of the pieces just made are found now rather than in the first step, whose
  // broad phase would grow its pair buffer: the step then finds none new, the same contacts
  // in the same order as long as no body comes between.
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
}

void PhysicsWorld::frame(const CollisionSink& sink) {
  if (!running_ || delivering_) return;
  const float dt = 1.0f / (30.0f * static_cast<float>(substeps_));
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < substeps_; ++i) world_->Step(dt, kVelocityIterations, kPositionIterations);
  stepSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  deliver(sink);
  syncObjects();
}

void PhysicsWorld::deliver(const CollisionSink& sink) {
  auto& entries = contacts_->entries;
  std::size_t done = 0;
  struct Delivering {
    PhysicsWorld& world;
    std::size_t& done;
    Delivering(PhysicsWorld& w, std::size_t& d) : world(w), done(d) { world.delivering_ = true; }
    ~Delivering() {
      world.delivering_ = false;
      auto& q = world.contacts_->entries;
      q.erase(q.begin(), q.begin() + static_cast<std::ptrdiff_t>(done));
      world.pendingSensor_.clear();
    }
  } guard(*this, done);

  // By index: a listener's removals destroy bodies, and DestroyBody appends to the queue. A
  // listener that pauses the world stops the delivery; the rest waits for the next step.
  while (done < entries.size() && running_) {
    const ContactPhase phase = entries[done].phase;
    const std::shared_ptr<DisplayObject> a = entries[done].a.lock();
    const std::shared_ptr<DisplayObject> b = entries[done].b.lock();
    ++done;
    if (!a || !b || a->isRemoved() || b->isRemoved()) continue;
    const CollisionEvent event{phase, a.get(), b.get()};
    {
      CallbackScope scope;
      if (sink) sink(event);
    }
    applySensorSwitches();
  }
}

void PhysicsWorld::queueSensorSwitch(Body& body, bool sensor) {
  if (body.ownerRef_.expired()) {
    body.applySensor(sensor);  // cannot be told apart later; safe now too, outside Step
    return;
  }
  pendingSensor_.emplace_back(body.ownerRef_, sensor);
}

void PhysicsWorld::applySensorSwitches() {
  for (auto& [owner, sensor] : pendingSensor_) {
    if (auto obj = owner.lock(); obj && obj->body()) obj->body()->applySensor(sensor);
  }
  pendingSensor_.clear();
}

void PhysicsWorld::syncObjects() {
  for (Body* body : moving_) {
    if (!body->body_) continue;
    const b2Vec2 p = body->body_->GetPosition();
    body->owner_.placeFromBody(p.x * kPointsPerMetre, p.y * kPointsPerMetre,
                               body->body_->GetAngle() * kDegreesPerRadian);
  }
}

void PhysicsWorld::forget(Body& body) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &body), bodies_.end());
  moving_.erase(std::remove(moving_.begin(), moving_.end(), &body), moving_.end());
}

}  // namespace eng
