#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"

class b2World;
class b2Body;
class b2Fixture;

namespace eng {

class PhysicsWorld;

/// 30 content points per metre; gravity (0, 9.8) m/s^2 downward.
inline constexpr float kPointsPerMetre = 30.0f;

enum class BodyType { Static, Dynamic, Kinematic };

/// How a body is made (the b2BodyDef idea). The shape is a box of the object's drawn size
/// (scale included) unless `radius` (a circle) or `box` (width, height in points) is given,
/// centred on the object. Sizes below Box2D's slop are raised to it; a negative density
/// counts as 0. A dynamic body without density gets 1 kg and no turning (Box2D 2.4 alone
/// would leave it massless, and it would never move).
struct BodyDef {
  BodyType type = BodyType::Static;
  float density = 1.0f;
  float friction = 0.3f;
  float bounce = 0.2f;
  bool isSensor = false;
  bool fixedRotation = false;
  bool isBullet = false;
  std::optional<float> radius;
  std::optional<Vec2> box;
};

/// A Box2D body bound to one display object; owned by that object and destroyed with it.
/// Bodies live in world coordinates: a body's position is its owner's x/y within its parent,
/// in points, whatever the parents' own position, rotation or scale (a scrolled camera layer
/// moves what is drawn, never the body). Every body, joint anchor and force point shares this
/// one frame, so objects in differently placed groups meet where their x/y values meet, not
/// where they are drawn. Rotation in degrees (clockwise on screen). Velocities are in points per
/// second, forces in newtons. Values that are not finite are ignored (Box2D would abort or be
/// poisoned by them). Every call is safe from any engine callback: the world is never stepping
/// while game code runs.
class Body {
 public:
  /// Use PhysicsWorld::addBody, which also attaches the body to `owner`.
  Body(PhysicsWorld& world, DisplayObject& owner, const BodyDef& def);
  /// Destroys the Box2D body (and its joints); Box2D reports the end of its contacts at once.
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;
  // Levels swap bodies while they run (a pad changing colour): the storage is reused.
  static void* operator new(std::size_t bytes);
  static void operator delete(void* block, std::size_t bytes) noexcept;
  /// Makes the storage of `count` bodies ahead, for a level that adds them while it runs.
  static void stock(std::size_t count);

  BodyType type() const { return type_; }
  Vec2 linearVelocity() const;  ///< points per second
  /// Points per second; does nothing on a static body.
  void setLinearVelocity(float vx, float vy);
  /// A one-frame force applied as the equivalent impulse (force x 1/30 s) at a world point,
  /// so the push does not depend on the substep count. Only dynamic bodies move.
  void applyForce(float fx, float fy, float atX, float atY);
  float angularVelocity() const;  ///< degrees per second
  void setAngularVelocity(float degreesPerSecond);
  /// The state last asked for (inside a listener, before the switch is applied).
  bool isSensor() const { return sensor_; }
  /// Switches between sensor and solid. Safe from a collision listener: while contacts are
  /// being delivered the switch is applied after the listener returns.
  void setSensor(bool sensor);
  void setAwake(bool awake);
  void setGravityScale(float scale);
  DisplayObject& owner() const { return owner_; }
  /// The Box2D body (for the debug view); null once the world is gone.
  b2Body* raw() const { return body_; }

  /// Moves the body to the owner's position/rotation and wakes it (called when x, y or
  /// rotation is written; static bodies included). A static body left where it is keeps its
  /// old angle when that angle is invisible to the world (a centred circle).
  void moveToOwner();

 private:
  friend class PhysicsWorld;
  void applySensor(bool sensor);
  /// The body's angle changes nothing in the world (see moveToOwner).
  bool turnsUnseen() const;

  PhysicsWorld* world_;  // null once the world is destroyed
  DisplayObject& owner_;
  std::weak_ptr<DisplayObject> ownerRef_;  // taken at creation: the owner may be dying later
  b2Body* body_ = nullptr;
  BodyType type_;
  bool sensor_;
  bool round_;  // its one fixture is a circle on the body's centre
};

enum class ContactPhase { Began, Ended };
const char* toString(ContactPhase phase);

/// A contact between two bodies, delivered after the step, in Box2D's order (object1 is
/// Box2D's fixture A). Both objects are alive and not removed while the listener runs; the
/// pointers must not be kept after it returns.
struct CollisionEvent {
  ContactPhase phase = ContactPhase::Began;
  DisplayObject* object1 = nullptr;
  DisplayObject* object2 = nullptr;
  /// True when one object has tag `a` and the other tag `b` (either order); fills out the
  /// matching objects.
  bool between(std::string_view a, std::string_view b, DisplayObject** objA = nullptr,
               DisplayObject** objB = nullptr) const;
  /// True when one object is `obj`; `other` gets the other one.
  bool involves(const DisplayObject& obj, DisplayObject** other = nullptr) const;
};

using CollisionSink = std::function<void(const CollisionEvent&)>;

/// The physics world over Box2D 2.4: 30 points per metre, gravity (0, 9.8) m/s^2, no sleeping.
/// Never calls game code while the world is locked: contacts are queued during Step (and by
/// DestroyBody, which reports the end of a body's contacts at once) and delivered afterwards.
/// Destroy every body before the world; bodies left over are detached, not freed twice.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();

  void start() { running_ = true; }
  /// Paused means not stepping at all (a zero-length step would still report new contacts):
  /// frame() then does nothing, and contacts already queued wait for the next step. Pausing
  /// from a collision listener stops the delivery after that listener.
  void pause() { running_ = false; }
  bool isRunning() const { return running_; }

  /// Creates and attaches a body to `obj` at its current position and rotation (replacing a
  /// body it had). `obj` should be owned by a shared_ptr (any object in a Group), or its
  /// contacts cannot be delivered.
  Body& addBody(DisplayObject& obj, const BodyDef& def);

  /// A rigid distance joint between two bodied objects; anchors are world points, the
  /// length is their current distance. Box2D destroys it with either body; nothing keeps a
  /// pointer to it. Returns false (and makes nothing) unless both objects have distinct bodies.
  bool newDistanceJoint(DisplayObject& a, DisplayObject& b, Vec2 anchorA, Vec2 anchorB);
  /// Joints currently alive.
  int jointCount() const;

  /// One frame: steps in `substeps` steps of 1/(30*substeps) s unless paused (velocity 8,
  /// position 3 iterations), then delivers the queued contacts to `sink` in Box2D's order,
  /// skipping objects destroyed or removed since. Each delivery runs inside a CallbackScope
  /// (removals wait until it returns), then the sensor switches it asked for are applied.
  /// Last, dynamic and kinematic bodies' positions are copied to their objects. Not
  /// reentrant: a call from inside a listener does nothing. No heap allocation in a steady
  /// frame.
  void frame(const CollisionSink& sink);

  /// Makes room for `contacts` contacts at once in Box2D's own pool, so the frames that bring
  /// pieces into touch for the first time allocate nothing; the new pieces' pairs are found
  /// now. Once a scene is built, when no other body is made before the first step.
  void reserveContacts(int contacts);

  /// Substeps per frame (at least 1; default 2: one 1/30 s step lets a falling hero skip a
  /// 1-point sensor).
  void setSubsteps(int n) { substeps_ = n < 1 ? 1 : n; }
  int substeps() const { return substeps_; }
  /// Seconds spent inside Box2D's step so far (what the benchmark weighs a frame against).
  double stepSeconds() const { return stepSeconds_; }
  /// Bodies currently alive (for tests and the debug view).
  const std::vector<Body*>& bodies() const { return bodies_; }
  bool delivering() const { return delivering_; }
  /// Contacts queued and not yet delivered (for tests).
  std::size_t queuedContacts() const;
  /// The Box2D world, for the debug view and tests: never step it, nor create or destroy
  /// bodies through it.
  b2World& raw() { return *world_; }

 private:
  friend class Body;
  struct ContactQueue;
  static const std::weak_ptr<DisplayObject>& ownerOf(b2Fixture& fixture);
  void queueSensorSwitch(Body& body, bool sensor);
  void applySensorSwitches();
  void deliver(const CollisionSink& sink);
  void syncObjects();
  void forget(Body& body);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactQueue> contacts_;
  std::vector<Body*> bodies_;
  // The bodies the step moves (not static), whose objects follow them after each step: a
  // level's many static pieces are not looked at every frame.
  std::vector<Body*> moving_;
  std::vector<std::pair<std::weak_ptr<DisplayObject>, bool>> pendingSensor_;
  bool running_ = true;
  bool delivering_ = false;
  int substeps_ = 2;
  double stepSeconds_ = 0;
};

}  // namespace eng
