#include "engine/physics/ContactQueue.h"

#include <box2d/b2_contact.h>

namespace eng {

void PhysicsWorld::ContactQueue::push(ContactPhase phase, b2Contact& contact) {
  // Never calls shared_from_this: during DestroyBody the owner may be half destroyed.
  entries.push_back({phase, ownerOf(*contact.GetFixtureA()), ownerOf(*contact.GetFixtureB())});
}

}  // namespace eng
