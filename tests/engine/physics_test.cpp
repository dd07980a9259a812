/*
 * Drives PhysicsWorld with small blocks and real Box2D bodies, and checks what the game would see:
 * contact events and object positions. The fixture puts blocks in a group, gives them bodies and
 * runs frames; each event goes through a sink that logs it and then calls the listener a test has
 * set. Tests read the log, the objects and sometimes the raw Box2D body. Positions are centres in
 * points with y growing downward, and the expected numbers rest on 30 frames a second and 30
 * points to the metre.
 */
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "engine/display/Group.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/ParamName.h"

namespace eng {
namespace {

// Physics needs only an object with a size and a position; drawing plays no part.
class Block : public DisplayObject {
 public:
  Block(float x, float y, float w, float h) : DisplayObject(w, h) { setPosition(x, y); }
  void draw(RenderContext&, const Affine&, float) const override {}
};

// Box2D keeps a skin of 0.3 points around every polygon: bodies rest about 0.5 above the
// drawn contact line.
constexpr float kRest = 1.0f;

// Names are copied as strings, so an entry can still be read after its objects are gone.
struct Seen {
  ContactPhase phase;
  std::string a, b;
};

BodyDef dynamicDef() {
  BodyDef d;
  d.type = BodyType::Dynamic;
  return d;
}

BodyDef sensorDef(BodyType type = BodyType::Static) {
  BodyDef d;
  d.type = type;
  d.isSensor = true;
  return d;
}

// Without rotation a box stays upright, so its half height keeps giving its resting place.
BodyDef heroDef() {
  BodyDef d = dynamicDef();
  d.fixedRotation = true;
  return d;
}

// Coordinates are centres: a floor at y 150 and 10 high has its top at 145, so a box 10 high rests
// on it at about 140.
class PhysicsTest : public ::testing::Test {
 protected:
  // The group owns the block; the returned reference is good only until the block is removed and
  // destroyed.
  Block& add(const char* name, float x, float y, float w, float h, const BodyDef& def) {
    Block& b = root->add<Block>(x, y, w, h);
    b.myName = name;
    world.addBody(b, def);
    return b;
  }
  Block& addStatic(const char* name, float x, float y, float w, float h) {
    return add(name, x, y, w, h, BodyDef{});
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) world.frame(sink);
  }
  // The pair matches either way round, because a test should not depend on which object Box2D
  // lists first.
  int count(ContactPhase phase, const std::string& a, const std::string& b) const {
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const Seen& s) {
      return s.phase == phase && ((s.a == a && s.b == b) || (s.a == b && s.b == a));
    }));
  }
  int countInvolving(const std::string& name) const {
    return static_cast<int>(std::count_if(
        log.begin(), log.end(), [&](const Seen& s) { return s.a == name || s.b == name; }));
  }

  PhysicsWorld world;  // declared first: outlives every body
  std::shared_ptr<Group> root = std::make_shared<Group>();
  std::vector<Seen> log;
  std::function<void(const CollisionEvent&)> onContact;
  // Delivery has to happen after the Box2D step: a locked world refuses to create or destroy
  // bodies, and listeners do both kinds of damage to the scene. The entry is logged before the
  // listener runs, so the names are read while both objects still exist, and count() called inside
  // a listener already includes the current event.
  CollisionSink sink = [this](const CollisionEvent& e) {
    EXPECT_FALSE(world.raw().IsLocked());
    EXPECT_FALSE(e.object1->isRemoved());
    EXPECT_FALSE(e.object2->isRemoved());
    log.push_back({e.phase, e.object1->myName, e.object2->myName});
    if (onContact) onContact(e);
  };
};

// The fall sensor below the screen is 1 point high; a hero dropped from any height must be
// seen entering and leaving it, or a fall never ends the run.
TEST_F(PhysicsTest, FallSensorSeesEveryDropBeginAndEnd) {
  // Steps of 7 points change where the hero stands, frame by frame, as it nears the sensor, which
  // covers only y 330 to 331. A fast hero can cross that in less than one step.
  for (int startY = 0; startY <= 300; startY += 7) {
    SCOPED_TRACE("dropped from y " + std::to_string(startY));
    log.clear();
    Block& sensor = add("bottomWall", 235, 330.5f, 480, 1, sensorDef());
    Block& hero = add("guy", 100, static_cast<float>(startY), 10, 10, heroDef());
    run(80);
    // At 345 the hero's top edge is at 340, well clear of the sensor, so the end must have been
    // reported too.
    EXPECT_GT(hero.y(), 345);
    ASSERT_EQ(count(ContactPhase::Began, "guy", "bottomWall"), 1);
    ASSERT_EQ(count(ContactPhase::Ended, "guy", "bottomWall"), 1);
    EXPECT_EQ(log.front().phase, ContactPhase::Began);
    // Both go before the next drop, so each round starts with an empty world.
    hero.removeSelf();
    sensor.removeSelf();
  }
  EXPECT_TRUE(world.bodies().empty());
}

// One pairing of body kinds; the ball passes through as soon as either side is a sensor.
struct PairCase {
  const char* what;
  BodyDef faller;
  BodyDef floor;
  bool passesThrough;
};

class ContactPairs : public PhysicsTest, public ::testing::WithParamInterface<PairCase> {};

TEST_P(ContactPairs, ReportBeganAndEnded) {
  const PairCase& c = GetParam();
  Block& ball = add("ball", 100, 100, 10, 10, c.faller);
  // The floor spans y 145 to 155: a solid ball stops at 140, and one that falls through is wholly
  // below it once its centre passes 160.
  add("floor", 100, 150, 60, 10, c.floor);
  run(60);
  if (c.passesThrough) {
    EXPECT_EQ(count(ContactPhase::Began, "ball", "floor"), 1);
    EXPECT_EQ(count(ContactPhase::Ended, "ball", "floor"), 1);
    EXPECT_GT(ball.y(), 160);
  } else {
    EXPECT_GE(count(ContactPhase::Began, "ball", "floor"), 1);  // bounce 0.2 may re-begin
    EXPECT_NEAR(ball.y(), 140, kRest);
  }
}

// gtest finds this through the namespace of PairCase, so it must stay beside the type; it prints
// the label instead of raw bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(
    Kinds, ContactPairs,
    ::testing::Values(PairCase{"sensorOnSensor", sensorDef(BodyType::Dynamic), sensorDef(), true},
                      PairCase{"sensorOnSolid", sensorDef(BodyType::Dynamic), BodyDef{}, true},
                      PairCase{"solidOnSensor", dynamicDef(), sensorDef(), true},
                      PairCase{"solidOnSolid", dynamicDef(), BodyDef{}, false}),
    test::PrintedName());

enum class Removal { Deferred, Immediate };
void PrintTo(Removal r, std::ostream* os) {
  *os << (r == Removal::Deferred ? "Deferred" : "Immediate");
}

// Deferred asks the object to remove itself and leaves it in place until the listener is done;
// Immediate destroys it in the middle of the delivery.
class RemovalInListener : public PhysicsTest, public ::testing::WithParamInterface<Removal> {};

// The box lands on two floors in the same step; the listener removes it at the first report.
// The second report must not reach the listener with a dead or removed object.
TEST_P(RemovalInListener, LaterEventsSkipTheRemovedObject) {
  // The box spans x 95 to 105 and the floors meet at x 100, so it touches both at once.
  Block& box = add("box", 100, 100, 10, 10, dynamicDef());
  add("floorA", 90, 150, 20, 10, BodyDef{});
  add("floorB", 110, 150, 20, 10, BodyDef{});
  bool stillThereInListener = false;
  onContact = [&](const CollisionEvent& e) {
    DisplayObject* other = nullptr;
    if (e.phase != ContactPhase::Began || !e.involves(box, &other)) return;
    if (GetParam() == Removal::Deferred) {
      box.removeSelf();
      // Reading the box here is allowed only because removeSelf() waits: its parent and body must
      // still be there.
      stillThereInListener = box.parent() != nullptr && box.body() != nullptr;
    } else {
      // From here on the box may no longer exist, so the flag is set without reading it.
      root->removeNow(box);  // destroys the body now: Box2D reports the end at once
      stillThereInListener = true;
    }
  };
  run(60);
  EXPECT_TRUE(stillThereInListener);
  // One event in all: the second floor's begin and the ends caused by the removal are both
  // dropped.
  EXPECT_EQ(countInvolving("box"), 1);
  EXPECT_EQ(world.bodies().size(), 2u);
  EXPECT_EQ(root->numChildren(), 2);
}

INSTANTIATE_TEST_SUITE_P(Ways, RemovalInListener,
                         ::testing::Values(Removal::Deferred, Removal::Immediate),
                         test::PrintedName());

TEST_F(PhysicsTest, RemovingTheOtherObjectInsideTheListenerLetsTheBodyFall) {
  Block& box = add("box", 100, 100, 10, 10, dynamicDef());
  addStatic("floor", 100, 150, 60, 10);
  onContact = [&](const CollisionEvent& e) {
    DisplayObject* other = nullptr;
    if (e.phase == ContactPhase::Began && e.involves(box, &other)) other->removeSelf();
  };
  run(60);
  EXPECT_EQ(log.size(), 1u);  // the end reported by the floor's removal is skipped
  EXPECT_EQ(root->numChildren(), 1);
  // The box first stopped at 140, so passing 200 shows the floor's body is really gone and not
  // just its drawing.
  EXPECT_GT(box.y(), 200);
}

// A removal outside any listener (a timer, a change of scene) makes Box2D report the end of
// the contact at once, outside Step: the queue takes it and skips the gone object later.
TEST_F(PhysicsTest, DestroyingABodyOutsideTheStepIsQueuedAndSkipped) {
  // The box starts with its lower edge on the floor's top at 145, so contact begins within the
  // first frames.
  add("box", 100, 140, 10, 10, dynamicDef());
  Block& floor = addStatic("floor", 100, 150, 60, 10);
  run(10);
  ASSERT_EQ(count(ContactPhase::Began, "box", "floor"), 1);
  floor.removeSelf();
  EXPECT_EQ(world.queuedContacts(), 1u);
  // The next frame empties the queue; the end is dropped because the floor it names has been
  // removed.
  run(1);
  EXPECT_EQ(count(ContactPhase::Ended, "box", "floor"), 0);
  EXPECT_EQ(world.queuedContacts(), 0u);
}

// The counterpart of the case above: the end is skipped for a removed object, not for a missing
// body. Here both objects stay in the group, so the listener must hear of it.
TEST_F(PhysicsTest, DroppingOnlyTheBodyReportsTheEndWithBothObjectsAlive) {
  Block& box = add("box", 100, 140, 10, 10, dynamicDef());
  addStatic("floor", 100, 150, 60, 10);
  run(10);
  box.destroyBody();
  run(1);
  EXPECT_EQ(count(ContactPhase::Ended, "box", "floor"), 1);
}

struct SwitchCase {
  const char* what;
  bool floorStartsAsSensor;
  bool endsOnFloor;
};

class SensorSwitch : public PhysicsTest, public ::testing::WithParamInterface<SwitchCase> {};

// The switch asked for inside the listener waits until the listener returns, then holds.
TEST_P(SensorSwitch, InsideTheListener) {
  const SwitchCase& c = GetParam();
  Block& box = add("box", 100, 100, 10, 10, dynamicDef());
  // The floor spans y 140 to 160: a box held by it rests at 135, and one beyond 170 has fallen
  // right through.
  Block& floor = add("floor", 100, 150, 60, 20, c.floorStartsAsSensor ? sensorDef() : BodyDef{});
  bool deferred = false;
  onContact = [&](const CollisionEvent& e) {
    // Only the first begin switches the floor. At a later one the fixture would already have
    // changed, and deferred would be overwritten with false.
    if (e.phase != ContactPhase::Began || count(ContactPhase::Began, "box", "floor") > 1) return;
    floor.body()->setSensor(!c.floorStartsAsSensor);
    // The raw fixture must still show the old kind while the listener runs, even though the switch
    // has been asked for.
    deferred = floor.body()->raw()->GetFixtureList()->IsSensor() == c.floorStartsAsSensor;
  };
  run(60);
  EXPECT_TRUE(deferred);
  EXPECT_EQ(floor.body()->isSensor(), !c.floorStartsAsSensor);
  EXPECT_EQ(floor.body()->raw()->GetFixtureList()->IsSensor(), !c.floorStartsAsSensor);
  if (c.endsOnFloor) {
    EXPECT_NEAR(box.y(), 135, kRest);
  } else {
    EXPECT_GT(box.y(), 170);
  }
}

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.what; }

INSTANTIATE_TEST_SUITE_P(Ways, SensorSwitch,
                         ::testing::Values(SwitchCase{"sensorToSolid", true, true},
                                           SwitchCase{"solidToSensor", false, false}),
                         test::PrintedName());

// A fireball that is itself a sensor turns solid when it meets a strip, and then lands.
TEST_F(PhysicsTest, DynamicSensorTurnedSolidLandsOnTheNextFloor) {
  Block& ball = add("ball", 100, 100, 10, 10, sensorDef(BodyType::Dynamic));
  add("strip", 100, 120, 40, 5, sensorDef());
  addStatic("floor", 100, 200, 60, 10);
  onContact = [&](const CollisionEvent& e) {
    DisplayObject* ballObj = nullptr;
    // The out pointer follows the order of the names asked for, so ballObj is the ball whichever
    // object the event lists first.
    if (e.phase == ContactPhase::Began && e.between("ball", "strip", &ballObj))
      ballObj->body()->setSensor(false);
  };
  run(90);
  EXPECT_FALSE(ball.body()->isSensor());
  // The strip around y 120 only triggers the switch; the solid floor has its top at 195, which
  // stops the ball at 190.
  EXPECT_NEAR(ball.y(), 190, kRest);
}

TEST_F(PhysicsTest, WritingAStaticBodysPositionMovesIt) {
  Block& box = add("box", 100, 140, 10, 10, heroDef());
  Block& floor = addStatic("floor", 100, 150, 40, 10);
  run(20);
  ASSERT_NEAR(box.y(), 140, kRest);

  // The floor's top moves from 145 to 135, so the box has to be pushed up to 130.
  floor.setY(140);  // lifts the box
  run(10);
  EXPECT_NEAR(box.y(), 130, kRest);

  floor.setX(300);  // pulled away: the box falls
  run(10);
  // Ten frames of free fall are about 16 points, enough to leave 130 and pass 140.
  EXPECT_GT(box.y(), 140);
}

TEST_F(PhysicsTest, APausedWorldNeitherMovesNorReports) {
  Block& box = add("box", 100, 100, 10, 10, dynamicDef());
  Block& sensor = add("sensor", 300, 300, 30, 30, sensorDef());
  world.pause();
  sensor.setPosition(100, 100);  // moved onto the box while paused
  run(30);
  EXPECT_TRUE(log.empty());
  // An exact comparison is right here: a paused world must not write to the object at all.
  EXPECT_EQ(box.y(), 100);
  world.start();
  run(1);
  EXPECT_EQ(count(ContactPhase::Began, "box", "sensor"), 1);
  EXPECT_GT(box.y(), 100);
}

// A defeat pauses the world from inside a collision listener: nothing more is reported, and
// what the step still held waits for the world to run again.
TEST_F(PhysicsTest, PausingInsideAListenerStopsTheDelivery) {
  add("box", 100, 100, 10, 10, dynamicDef());
  // The saws meet at x 100 under the middle of the box, so both begins come from one step: the
  // first is delivered and the second stays queued.
  add("sawA", 90, 150, 20, 10, sensorDef());
  add("sawB", 110, 150, 20, 10, sensorDef());
  onContact = [&](const CollisionEvent&) { world.pause(); };
  run(60);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(world.queuedContacts(), 1u);
  // Cleared so that the waiting event does not pause the world again.
  onContact = nullptr;
  world.start();
  run(1);
  EXPECT_EQ(count(ContactPhase::Began, "box", "sawA"), 1);
  EXPECT_EQ(count(ContactPhase::Began, "box", "sawB"), 1);
}

// Gravity adds 9.8 points a second each frame, or 294 points per second squared, so the ideal rise
// is 180 * 180 / (2 * 294) = 55.1. Stepwise integration slows the body before moving it and loses
// a little of that, hence 54 with a margin.
TEST_F(PhysicsTest, AJumpOf180PointsPerSecondRisesAbout54Points) {
  Block& hero = add("guy", 100, 140, 10, 10, heroDef());
  addStatic("floor", 100, 150, 60, 10);
  run(20);
  const float rest = hero.y();
  hero.body()->setLinearVelocity(0, -180);
  float top = rest;
  for (int i = 0; i < 60; ++i) {
    run(1);
    // Upward is smaller y, so the top of the jump is the minimum.
    top = std::min(top, hero.y());
  }
  EXPECT_NEAR(rest - top, 54, 1.5);
  EXPECT_NEAR(hero.y(), rest, 0.5);  // back on the floor
}

class ForceAsImpulse : public PhysicsTest, public ::testing::WithParamInterface<int> {};

TEST_P(ForceAsImpulse, DoesNotDependOnSubsteps) {
  world.setSubsteps(GetParam());
  Block& hero = add("guy", 100, 100, 10, 10, heroDef());
  hero.body()->applyForce(0, -37, hero.x(), hero.y());
  // The speed is there before any frame runs, which is why substeps cannot multiply it. The number
  // fits 37 acting for 1/30 second on a mass of 1/9: 37 / 30 * 9 = 11.1 metres, or 333 points, a
  // second.
  EXPECT_NEAR(hero.body()->linearVelocity().y, -333, 1);
  run(1);
  EXPECT_NEAR(hero.body()->linearVelocity().y, -333 + 9.8, 1);  // one frame of gravity
}

INSTANTIATE_TEST_SUITE_P(Substeps, ForceAsImpulse, ::testing::Values(1, 2, 4),
                         ::testing::PrintToStringParamName());

class ThinWall : public PhysicsTest, public ::testing::WithParamInterface<float> {};

// The hero is moved by writing x every frame; a 1-point wall must still hold it back.
TEST_P(ThinWall, HoldsBackAHeroPushedByWritingX) {
  Block& hero = add("guy", 100, 140, 10, 10, heroDef());
  addStatic("floor", 150, 150, 200, 10);
  // The wall spans x 150 to 151. Unhindered, 60 frames would carry the hero from 100 to 160 or
  // 220, far beyond it.
  addStatic("wall", 150.5f, 125, 1, 40);
  run(10);
  for (int i = 0; i < 60; ++i) {
    // Each push starts from the position physics last wrote back, so the hero presses against the
    // wall again every frame.
    hero.setX(hero.x() + GetParam());
    run(1);
  }
  // The hero's right edge may sink in by less than half the wall; the next check makes sure it got
  // there at all.
  EXPECT_LT(hero.x() + 5, 150.5f);
  EXPECT_GT(hero.x() + 5, 145);
}

INSTANTIATE_TEST_SUITE_P(Steps, ThinWall, ::testing::Values(1.0f, 2.0f),
                         ::testing::PrintToStringParamName());

TEST_F(PhysicsTest, AWeightlessKeyRestsOnARockAndFallsWhenItGoes) {
  BodyDef keyDef = dynamicDef();
  keyDef.density = 0;
  keyDef.friction = 0;
  keyDef.bounce = 0;
  Block& key = add("key", 420, 90, 10, 12, keyDef);
  Block& rock = addStatic("rock", 420, 120, 30, 10);
  run(60);
  // The rock's top is at 115 and the key is 12 high, so it rests at 109; a key without density
  // must still fall there.
  EXPECT_NEAR(key.y(), 109, kRest);
  EXPECT_NEAR(key.body()->linearVelocity().y, 0, 1);
  rock.removeSelf();
  run(10);
  EXPECT_GT(key.y(), 115);
}

TEST_F(PhysicsTest, BodiesCopyPositionAndRotationToTheirObjects) {
  Block& spinner = add("spinner", 100, 100, 10, 10, dynamicDef());
  // Without gravity the path is straight and the speeds stay constant, so one second gives exactly
  // 30 points and 90 degrees.
  spinner.body()->setGravityScale(0);
  spinner.body()->setLinearVelocity(30, 0);
  spinner.body()->setAngularVelocity(90);
  run(30);  // one second
  EXPECT_NEAR(spinner.x(), 130, 0.1);
  EXPECT_NEAR(spinner.rotation(), 90, 0.5);
  EXPECT_NEAR(spinner.body()->angularVelocity(), 90, 0.1);

  spinner.setRotation(0);  // written by the game: the body follows
  // The written angle reaches the body at once, with no frame in between. Box2D counts in radians,
  // the objects in degrees.
  EXPECT_NEAR(spinner.body()->raw()->GetAngle(), 0, 1e-6);
}

struct ShapeCase {
  const char* what;
  float xScale, yScale;
  BodyDef def;
  float halfWidth, halfHeight;  // points
};

class BodyShape : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(BodyShape, FollowsTheDrawnSizeUnlessGiven) {
  const ShapeCase& c = GetParam();
  Block& b = root->add<Block>(100, 100, 10, 20);
  b.setScale(c.xScale, c.yScale);
  world.addBody(b, c.def);
  b2Fixture* f = b.body()->raw()->GetFixtureList();
  const b2AABB box = f->GetAABB(0);
  // A polygon's bounds include its skin on both sides, which must come off; a circle's radius is
  // its real size and stays.
  const float skin = f->GetType() == b2Shape::e_polygon ? f->GetShape()->m_radius : 0.0f;
  // The bounds give the full width in metres: times 30 for points and halved makes 15.
  EXPECT_NEAR((box.upperBound.x - box.lowerBound.x - 2 * skin) * 15, c.halfWidth, 0.01);
  EXPECT_NEAR((box.upperBound.y - box.lowerBound.y - 2 * skin) * 15, c.halfHeight, 0.01);
}

BodyDef circleDef(float r) {
  BodyDef d;
  d.radius = r;
  return d;
}

BodyDef boxDef(float w, float h) {
  BodyDef d;
  d.box = Vec2{w, h};
  return d;
}

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }

// A drawn size is scaled, and a negative scale still gives a positive size: 20 * 2 / 2 = 20. A
// given radius or box ignores the scale. A size of zero becomes 0.3 points across, since Box2D
// cannot build a polygon without area.
INSTANTIATE_TEST_SUITE_P(Shapes, BodyShape,
                         ::testing::Values(ShapeCase{"drawn", 1, 1, BodyDef{}, 5, 10},
                                           ShapeCase{"scaled", 0.5f, -2, BodyDef{}, 2.5f, 20},
                                           ShapeCase{"circle", 2, 2, circleDef(7), 7, 7},
                                           ShapeCase{"box", 2, 2, boxDef(30, 4), 15, 2},
                                           ShapeCase{"zeroSize", 0, 0, dynamicDef(), 0.15f, 0.15f}),
                         test::PrintedName());

// A static body written by the game follows its owner, except where Box2D could not tell the
// difference: a centred circle turned on the spot keeps its old angle (a spinning wheel is not
// re-boxed in the broad phase every frame).
struct TurnCase {
  const char* what;
  bool circle, joint;
  float dx;
  // Whether the raw body takes the new angle; a joint or a move makes a circle turn as well.
  bool bodyTurns;
};

void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.what; }

class StaticTurn : public PhysicsTest, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(StaticTurn, TheBodyFollowsWhereTheWorldCouldTell) {
  const TurnCase& c = GetParam();
  Block& wheel = add("wheel", 100, 100, 16, 16, c.circle ? circleDef(8) : BodyDef{});
  Block& bob = add("bob", 100, 140, 10, 10, dynamicDef());
  if (c.joint) {
    // The joint is anchored at the wheel's centre, where turning would not move it; having a joint
    // is enough for the angle to be written.
    ASSERT_TRUE(world.newDistanceJoint(wheel, bob, {100, 100}, {100, 140}));
  }
  wheel.setPose(100 + c.dx, 100, 45);
  const b2Body& raw = *wheel.body()->raw();
  EXPECT_FLOAT_EQ(raw.GetPosition().x * kPointsPerMetre, 100 + c.dx);
  EXPECT_NEAR(raw.GetAngle(), c.bodyTurns ? std::numbers::pi / 4 : 0, 1e-6);
  EXPECT_FLOAT_EQ(wheel.rotation(), 45);  // the owner turns either way
}

INSTANTIATE_TEST_SUITE_P(Ways, StaticTurn,
                         ::testing::Values(TurnCase{"box", false, false, 0, true},
                                           TurnCase{"circle", true, false, 0, false},
                                           TurnCase{"circleOnAJoint", true, true, 0, true},
                                           TurnCase{"circleMoved", true, false, 5, true}),
                         test::PrintedName());

// The joint is 40 points long and starts level, so the bob swings down on a circle around the
// anchor.
TEST_F(PhysicsTest, ADistanceJointHoldsItsLengthAndGoesWithEitherBody) {
  Block& anchor = addStatic("anchor", 100, 100, 4, 4);
  Block& bob = add("bob", 140, 100, 10, 10, dynamicDef());
  ASSERT_TRUE(world.newDistanceJoint(anchor, bob, {100, 100}, {140, 100}));
  // A joint needs two different bodies; the refusal must leave the count at 1.
  EXPECT_FALSE(world.newDistanceJoint(bob, bob, {140, 100}, {140, 100}));
  EXPECT_EQ(world.jointCount(), 1);
  run(20);
  EXPECT_NEAR(std::hypot(bob.x() - 100, bob.y() - 100), 40, 0.5);
  EXPECT_GT(bob.y(), 110);  // swung down

  // Box2D destroys a body's joints along with the body, so the world's count has to follow.
  anchor.removeSelf();
  EXPECT_EQ(world.jointCount(), 0);
  const float y = bob.y();
  run(20);
  EXPECT_GT(bob.y(), y + 20);  // falls freely
}

// One NaN would spread through every sum it enters, so it is tried by each way in: speed, force
// and position.
TEST_F(PhysicsTest, NonFiniteValuesAreIgnored) {
  Block& box = add("box", 100, 100, 10, 10, dynamicDef());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  box.body()->setLinearVelocity(nan, 0);
  box.body()->applyForce(0, nan, 100, 100);
  box.setX(nan);
  run(1);
  EXPECT_TRUE(std::isfinite(box.x()));
  EXPECT_TRUE(std::isfinite(box.body()->linearVelocity().x));
}

TEST_F(PhysicsTest, AFrameAskedForFromAListenerDoesNothing) {
  add("box", 100, 140, 10, 10, dynamicDef());
  addStatic("floor", 100, 150, 60, 10);
  // The listener runs inside frame(), so this call is nested; if it stepped or delivered again,
  // the log would grow past one entry.
  onContact = [&](const CollisionEvent&) { world.frame(sink); };
  run(5);
  EXPECT_EQ(log.size(), 1u);
}

// Turns the fixture's order round: the world dies first while the group still holds the block,
// whose body must then let go of its Box2D part.
TEST(PhysicsWorldLifetime, BodiesLeftAfterTheWorldAreDetached) {
  auto root = std::make_shared<Group>();
  {
    PhysicsWorld world;
    Block& b = root->add<Block>(0, 0, 10, 10);
    world.addBody(b, dynamicDef());
  }
  Block& b = static_cast<Block&>(root->child(0));
  EXPECT_EQ(b.body()->raw(), nullptr);
  b.setX(5);  // no world to move: nothing happens
  root->removeAll();
}

TEST(CollisionEventTest, BetweenAndInvolvesMatchEitherOrder) {
  auto root = std::make_shared<Group>();
  Block& guy = root->add<Block>(0, 0, 1, 1);
  Block& key = root->add<Block>(0, 0, 1, 1);
  Block& rock = root->add<Block>(0, 0, 1, 1);
  guy.myName = "guy";
  key.myName = "key";
  // Built by hand without a world, with the key first, so asking for "guy" and "key" has to swap
  // the out pointers.
  const CollisionEvent e{ContactPhase::Began, &key, &guy};
  DisplayObject *a = nullptr, *b = nullptr;
  EXPECT_TRUE(e.between("guy", "key", &a, &b));
  EXPECT_EQ(a, &guy);
  EXPECT_EQ(b, &key);
  EXPECT_FALSE(e.between("guy", "rock"));
  DisplayObject* other = nullptr;
  EXPECT_TRUE(e.involves(guy, &other));
  EXPECT_EQ(other, &key);
  EXPECT_FALSE(e.involves(rock));
  EXPECT_STREQ(toString(ContactPhase::Ended), "ended");
}

}  // namespace
}  // namespace eng
