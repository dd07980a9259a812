/*
 * Tells a collision listener which of a contact's two objects is which, whatever their order; the
 * out-pointers are written only on a match.
 */
#include "engine/physics/PhysicsWorld.h"

namespace eng {

const char* toString(ContactPhase phase) {
  return phase == ContactPhase::Began ? "began" : "ended";
}

bool CollisionEvent::between(std::string_view a, std::string_view b, DisplayObject** objA,
                             DisplayObject** objB) const {
  if (!object1 || !object2) return false;
  DisplayObject* first = nullptr;
  DisplayObject* second = nullptr;
  // When a equals b and both objects carry that name, this branch wins, so objA gets object1.
  if (object1->myName == a && object2->myName == b) {
    first = object1;
    second = object2;
  } else if (object2->myName == a && object1->myName == b) {
    first = object2;
    second = object1;
  } else {
    return false;
  }
  if (objA) *objA = first;
  if (objB) *objB = second;
  return true;
}

bool CollisionEvent::involves(const DisplayObject& obj, DisplayObject** other) const {
  DisplayObject* found = nullptr;
  // Matches by address, so another object with the same name does not count.
  if (object1 == &obj) {
    found = object2;
  } else if (object2 == &obj) {
    found = object1;
  } else {
    return false;
  }
  if (other) *other = found;
  return true;
}

}  // namespace eng
