#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/DisplayObject.h"

class b2World;
class b2Body;
class b2Joint;

namespace eng {

class PhysicsWorld;

/// 30 content points per metre; gravity (0, 9.8) m/s^2 downward.
inline constexpr float kPointsPerMetre = 30.0f;

enum class BodyType { Static, Dynamic, Kinematic };

/// How a body is made (the b2BodyDef idea). The shape is a box of the object's drawn size
/// (scale included) unless `radius` (a circle) or `box` (width, height in points) is given.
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
/// Velocities are in points per second, forces in newtons.
class Body {
 public:
  Body(PhysicsWorld& world, DisplayObject& owner, const BodyDef& def);
  ~Body();
  Body(const Body&) = delete;
  Body& operator=(const Body&) = delete;

  BodyType type() const { return type_; }
  Vec2 linearVelocity() const;
  void setLinearVelocity(float vx, float vy);
  /// A one-frame force applied as the equivalent impulse (force x 1/30 s) at a content point.
  void applyForce(float fx, float fy, float atX, float atY);
  float angularVelocity() const;  ///< degrees per second
  void setAngularVelocity(float degreesPerSecond);
  bool isSensor() const { return sensor_; }
  /// Switches between sensor and solid. Safe from a collision listener: while contacts are
  /// being delivered the switch is applied after the listener returns.
  void setSensor(bool sensor);
  void setAwake(bool awake);
  void setGravityScale(float scale);
  DisplayObject& owner() const { return owner_; }
  b2Body* raw() const { return body_; }

  /// Moves the body to the owner's position/rotation (called when x, y or rotation is written).
  void moveToOwner();

 private:
  friend class PhysicsWorld;
  PhysicsWorld& world_;
  DisplayObject& owner_;
  b2Body* body_ = nullptr;
  BodyType type_;
  bool sensor_;
};

enum class ContactPhase { Began, Ended };
const char* toString(ContactPhase phase);

/// A contact between two bodies, delivered after the step. Both objects are alive while the
/// listener runs.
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

/// The physics world over Box2D 2.4. Never calls Box2D while the world is locked: contacts
/// are queued during Step and delivered afterwards.
class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();

  void start() { running_ = true; }
  /// Paused means not stepping at all.
  void pause() { running_ = false; }
  bool isRunning() const { return running_; }

  /// Creates and attaches a body to `obj` at its current position and rotation.
  Body& addBody(DisplayObject& obj, const BodyDef& def);

  /// A distance joint between two bodied objects; anchors in content points. Destroyed with
  /// either body.
  void newDistanceJoint(DisplayObject& a, DisplayObject& b, Vec2 anchorA, Vec2 anchorB);

  /// One frame: steps in `substeps` steps of 1/(30*substeps) s unless paused, then delivers
  /// the queued contacts to `sink` in Box2D's order (deferred sensor switches applied after
  /// each delivery), then copies dynamic bodies' positions to their objects.
  void frame(const CollisionSink& sink);

  void setSubsteps(int n) { substeps_ = n; }
  int substeps() const { return substeps_; }
  /// Bodies currently alive (for tests and the debug view).
  const std::vector<Body*>& bodies() const { return bodies_; }
  bool delivering() const { return delivering_; }
  b2World& raw() { return *world_; }

 private:
  friend class Body;
  struct ContactQueue;
  void queueSensorSwitch(Body& body, bool sensor);
  void forget(Body& body);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactQueue> contacts_;
  std::vector<Body*> bodies_;
  std::vector<std::pair<std::weak_ptr<DisplayObject>, bool>> pendingSensor_;
  bool running_ = true;
  bool delivering_ = false;
  int substeps_ = 2;
};

}  // namespace eng
