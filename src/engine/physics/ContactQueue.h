#pragma once

// Internal to the physics module: the contact listener that queues Box2D's reports.

#include <box2d/b2_world_callbacks.h>

#include <memory>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

/// Collects BeginContact/EndContact in Box2D's order, during Step and from DestroyBody alike.
/// Holds only weak references: an owner may be destroyed before its contact is delivered.
struct PhysicsWorld::ContactQueue : public b2ContactListener {
  struct Entry {
    ContactPhase phase;
    std::weak_ptr<DisplayObject> a, b;
  };

  ContactQueue() { entries.reserve(64); }
  void BeginContact(b2Contact* contact) override { push(ContactPhase::Began, *contact); }
  void EndContact(b2Contact* contact) override { push(ContactPhase::Ended, *contact); }
  void push(ContactPhase phase, b2Contact& contact);

  std::vector<Entry> entries;
};

}  // namespace eng
