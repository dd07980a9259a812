#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/camera/LayeredCamera.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/input/Events.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {
namespace {

// The scrolling levels' setup: half the screen from each side, and never below the content.
constexpr float kXMin = 240, kXMax = 1520, kYMin = -2000, kYMax = 160;

class CameraTest : public ::testing::Test {
 protected:
  CameraTest() : scene(std::make_shared<Group>()), cam(*scene) {
    hero = &cam.layer(1).add<Rect>(45, 165, 10, 10);  // centre (50, 170)
    cam.setFocus(*hero);
    cam.setBounds(kXMin, kXMax, kYMin, kYMax);
  }

  // Runs steps enough for damping 2 to settle well below a thousandth of a point.
  void settle() {
    for (int i = 0; i < 40; ++i) cam.track();
  }

  std::shared_ptr<Group> scene;
  LayeredCamera cam;
  Rect* hero = nullptr;
};

TEST_F(CameraTest, LayersAreNumberedFromTheFrontInsideOneView) {
  ASSERT_EQ(scene->numChildren(), 1);
  Group& view = cam.view();
  EXPECT_EQ(&scene->child(0), &view);
  ASSERT_EQ(view.numChildren(), LayeredCamera::kLayers);
  // Drawn first to last: layer 8 at the bottom, layer 1 on top.
  for (int n = 1; n <= LayeredCamera::kLayers; ++n) {
    EXPECT_EQ(&view.child(LayeredCamera::kLayers - n), &cam.layer(n)) << "layer " << n;
    EXPECT_EQ(cam.parallax(n), 1.0f);
  }
  EXPECT_EQ(&cam.layer(0), &cam.layer(1));
  EXPECT_EQ(&cam.layer(99), &cam.layer(8));
  EXPECT_EQ(cam.focus(), hero);
}

struct FocusCase {
  float fx, fy;
  float layerX, layerY;  // where the layers come to rest
};

class CameraBoundsTest : public CameraTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(CameraBoundsTest, FocusIsClampedIntoTheBounds) {
  const FocusCase c = GetParam();
  cam.setDamping(2);
  hero->setPosition(c.fx, c.fy);
  settle();
  EXPECT_NEAR(cam.layer(1).x(), c.layerX, 1e-3f);
  EXPECT_NEAR(cam.layer(1).y(), c.layerY, 1e-3f);
  // Clamping works on a copy: the focus stays where it is.
  EXPECT_EQ(hero->x(), c.fx);
  EXPECT_EQ(hero->y(), c.fy);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraBoundsTest,
                         ::testing::Values(FocusCase{50, 170, 0, 0},          // start: no scroll
                                           FocusCase{-300, 100, 0, 60},       // left of the world
                                           FocusCase{800, 160, -560, 0},      // mid-way
                                           FocusCase{1520, 160, -1280, 0},    // at the right bound
                                           FocusCase{3000, 300, -1280, 0},    // past it
                                           FocusCase{600, -100, -360, 260},   // follows upwards
                                           FocusCase{600, -5000, -360, 2160}  // up to the top
                                           ));

TEST_F(CameraTest, ViewNeverShowsLeftOfZeroNorRightOfTheBound) {
  cam.setDamping(2);
  auto& start = cam.layer(4).add<Rect>(0, 0, 1, 1);  // world x 0
  // The hero runs to the end and back, with jumps; the screen must cover [0, 1760] only.
  for (int frame = 0; frame < 2000; ++frame) {
    const float x = frame < 1000 ? -100 + frame * 2.5f : 2400 - (frame - 1000) * 2.5f;
    hero->setPosition(x, 170 - 200 * std::fabs(std::sin(frame * 0.05f)));
    cam.track();
    const float screenLeftInWorld = -cam.layer(1).x();
    EXPECT_GE(screenLeftInWorld, -1e-3f) << "frame " << frame;
    EXPECT_LE(screenLeftInWorld + 480, 1760 + 1e-3f) << "frame " << frame;
    EXPECT_GE(cam.layer(1).y(), -1e-3f) << "never below the content, frame " << frame;
    EXPECT_LE(start.contentBounds().xMin, 1e-3f);
  }
}

TEST_F(CameraTest, ParallaxLayersMoveByTheirRatio) {
  const float ratios[LayeredCamera::kLayers] = {1, 0.1f, 0.2f, 1, 1, 0.3f, 0.4f, 0.5f};
  for (int n = 1; n <= LayeredCamera::kLayers; ++n) cam.setParallax(n, ratios[n - 1]);
  cam.setParallax(0, 7);  // out of range: ignored
  cam.setParallax(3, std::numeric_limits<float>::quiet_NaN());
  cam.setDamping(2);
  hero->setPosition(300, 160);
  settle();
  float before[LayeredCamera::kLayers];
  for (int n = 1; n <= LayeredCamera::kLayers; ++n) {
    before[n - 1] = cam.layer(n).x();
    EXPECT_NEAR(before[n - 1], -60 * ratios[n - 1], 1e-3f) << "layer " << n;
  }
  hero->setPosition(1300, 160);  // 1000 further
  settle();
  for (int n = 1; n <= LayeredCamera::kLayers; ++n) {
    EXPECT_NEAR(cam.layer(n).x() - before[n - 1], -1000 * ratios[n - 1], 1e-2f) << "layer " << n;
    EXPECT_NEAR(cam.layer(n).y(), 0, 1e-3f);
  }
}

struct DampingCase {
  float set;
  float used;
};

class CameraDampingTest : public CameraTest, public ::testing::WithParamInterface<DampingCase> {};

TEST_P(CameraDampingTest, EachStepCoversOneOverDampingOfTheRest) {
  const DampingCase c = GetParam();
  cam.setDamping(c.set);
  EXPECT_EQ(cam.damping(), c.used);
  cam.setParallax(5, 0.5f);
  hero->setPosition(1240, -40);  // target: (-1000, 200), half of it on layer 5
  float remainingX = -1000, remainingY = 200;
  for (int step = 1; step <= 6; ++step) {
    cam.track();
    remainingX -= remainingX / c.used;
    remainingY -= remainingY / c.used;
    EXPECT_NEAR(cam.layer(1).x(), -1000 - remainingX, 1e-2f) << "step " << step;
    EXPECT_NEAR(cam.layer(1).y(), 200 - remainingY, 1e-2f) << "step " << step;
    EXPECT_NEAR(cam.layer(5).x(), (-1000 - remainingX) / 2, 1e-2f) << "step " << step;
  }
}

// Below 1 a step would overshoot and the view would swing ever wider.
INSTANTIATE_TEST_SUITE_P(Cases, CameraDampingTest,
                         ::testing::Values(DampingCase{1, 1}, DampingCase{2, 2}, DampingCase{4, 4},
                                           DampingCase{0.5f, 1}, DampingCase{0, 1},
                                           DampingCase{-3, 1},
                                           DampingCase{std::numeric_limits<float>::infinity(), 1}));

TEST_F(CameraTest, BoundsAreOrderedAndNonFiniteLimitsIgnored) {
  cam.setBounds(1520, 240, 160, -2000);
  EXPECT_EQ(cam.bounds().xMin, 240);
  EXPECT_EQ(cam.bounds().xMax, 1520);
  EXPECT_EQ(cam.bounds().yMin, -2000);
  EXPECT_EQ(cam.bounds().yMax, 160);
  cam.setBounds(0, std::numeric_limits<float>::quiet_NaN(), 0, 100);
  EXPECT_EQ(cam.bounds().xMax, 1520);
  EXPECT_EQ(cam.bounds().yMax, 100);
  hero->setX(std::numeric_limits<float>::infinity());
  cam.track();
  EXPECT_EQ(cam.layer(1).x(), -1280);  // clamped, not poisoned
  hero->setY(std::numeric_limits<float>::quiet_NaN());
  cam.track();
  EXPECT_TRUE(std::isfinite(cam.layer(1).y()));
}

TEST_F(CameraTest, BodiesKeepWorldCoordinatesUnderTheView) {
  PhysicsWorld world;
  const CollisionSink sink = [](const CollisionEvent&) {};
  // The floor sits outside the camera, the box in a scrolled layer: they meet by world x/y.
  auto& floor = scene->add<Rect>(0, 300, 2000, 20);
  world.addBody(floor, BodyDef{});
  auto& box = cam.layer(1).add<Rect>(995, 200, 10, 10);
  BodyDef dyn;
  dyn.type = BodyType::Dynamic;
  world.addBody(box, dyn);
  cam.setFocus(box);
  cam.setDamping(2);
  for (int i = 0; i < 90; ++i) {
    world.frame(sink);
    cam.track();
  }
  EXPECT_NEAR(cam.layer(1).x(), -760, 1e-2f);
  EXPECT_NEAR(box.x(), 1000, 0.5f);
  EXPECT_NEAR(box.y(), 295, 1.5f);  // resting on the floor
  const b2Vec2 p = box.body()->raw()->GetPosition();
  EXPECT_NEAR(p.x * kPointsPerMetre, box.x(), 1e-3f);
  EXPECT_NEAR(p.y * kPointsPerMetre, box.y(), 1e-3f);
  // Only the drawing moved: the box is on screen at the centre.
  const Bounds drawn = box.contentBounds();
  EXPECT_NEAR((drawn.xMin + drawn.xMax) / 2, 240, 0.5f);
  // Writing a position in a scrolled layer places the body at that world point.
  box.setPosition(1200, 100);
  EXPECT_NEAR(box.body()->raw()->GetPosition().x * kPointsPerMetre, 1200, 1e-3f);
}

TEST_F(CameraTest, HitTestsAndBoundsFollowTheDrawnPlace) {
  auto& thing = cam.layer(2).add<Rect>(990, 90, 20, 20);  // centre (1000, 100)
  auto& button = scene->add<Rect>(10, 270, 40, 40);       // a control outside the camera
  hero->setPosition(1000, 160);
  cam.track();  // damping 1: layers at (-760, 0)
  EXPECT_TRUE(thing.hitTest(240, 100));
  EXPECT_FALSE(thing.hitTest(1000, 100));
  EXPECT_NEAR(thing.contentBounds().xMin, 230, 1e-3f);
  EXPECT_EQ(thing.x(), 1000);
  EXPECT_TRUE(button.hitTest(30, 290));
  EXPECT_NEAR(button.contentBounds().xMin, 10, 1e-3f);
}

TEST_F(CameraTest, AddMovesAnExistingObjectKeepingItsWorldPlace) {
  PhysicsWorld world;
  auto& rock = scene->add<Rect>(570, 140, 20, 10);  // centre (580, 145)
  world.addBody(rock, BodyDef{});
  cam.add(rock, 5);
  EXPECT_EQ(rock.parent(), &cam.layer(5));
  EXPECT_EQ(rock.x(), 580);
  ASSERT_NE(rock.body(), nullptr);
  EXPECT_EQ(scene->numChildren(), 1);  // only the view
  // On top of the layer, like a newly created object.
  auto& other = scene->add<Rect>(0, 0, 5, 5);
  cam.add(other, 5);
  EXPECT_EQ(cam.layer(5).indexOf(other), 1);
  // A removed object that something still holds stays removed.
  auto& gone = scene->add<Rect>(0, 0, 5, 5);
  const std::shared_ptr<DisplayObject> held = gone.shared_from_this();
  gone.removeSelf();
  ASSERT_TRUE(held->isRemoved());
  cam.add(*held, 3);
  EXPECT_EQ(cam.layer(3).numChildren(), 0);
  EXPECT_EQ(held->parent(), nullptr);
}

class CameraEventsTest : public CameraTest {
 protected:
  Events events;
};

TEST_F(CameraEventsTest, TrackingRunsEveryFrameUntilTheListenersAreDropped) {
  cam.setDamping(2);
  cam.trackEvery(events);
  cam.trackEvery(events);  // replaces, never doubles
  EXPECT_EQ(events.count(), 1u);
  hero->setPosition(440, 160);
  events.dispatchEnterFrame();
  EXPECT_NEAR(cam.layer(1).x(), -100, 1e-3f);
  events.dispatchEnterFrame();
  EXPECT_NEAR(cam.layer(1).x(), -150, 1e-3f);
  events.removeAll();  // as at defeat and when the level is cleaned up
  hero->setPosition(1000, 160);
  for (int i = 0; i < 5; ++i) events.dispatchEnterFrame();
  EXPECT_NEAR(cam.layer(1).x(), -150, 1e-3f);
  cam.stopTracking();  // harmless after removeAll
  // Started again, then stopped by hand.
  cam.trackEvery(events);
  events.dispatchEnterFrame();
  EXPECT_NEAR(cam.layer(1).x(), -455, 1e-3f);
  cam.stopTracking();
  EXPECT_EQ(events.count(), 0u);
  events.dispatchEnterFrame();
  EXPECT_NEAR(cam.layer(1).x(), -455, 1e-3f);
}

TEST_F(CameraEventsTest, RemovedFocusOrLayersAreHarmless) {
  cam.trackEvery(events);
  hero->setPosition(440, 160);
  events.dispatchEnterFrame();
  EXPECT_EQ(cam.layer(3).x(), -200);
  // The focus goes (the hero is killed): the view holds still.
  hero->removeSelf();
  EXPECT_EQ(cam.focus(), nullptr);
  events.dispatchEnterFrame();
  EXPECT_EQ(cam.layer(3).x(), -200);
  // A new focus; then one layer goes and the others go on.
  auto& boat = cam.layer(1).add<Rect>(0, 0, 48, 10);
  boat.setPosition(640, 170);
  cam.setFocus(boat);
  Group& layer3 = cam.layer(3);
  layer3.removeSelf();
  events.dispatchEnterFrame();
  EXPECT_EQ(cam.layer(1).x(), -400);
  EXPECT_NE(&cam.layer(3), &layer3);  // an off-stage stand-in
  cam.layer(3).add<Rect>(0, 0, 1, 1);
  cam.add(boat, 3);
  EXPECT_EQ(boat.parent(), &cam.layer(1));
  // The whole scene goes (a change of scene): nothing is left to touch.
  scene.reset();
  events.dispatchEnterFrame();
  EXPECT_EQ(cam.focus(), nullptr);
  cam.track();
  cam.view().add<Rect>(0, 0, 1, 1);
  cam.layer(1).add<Rect>(0, 0, 1, 1);
}

TEST_F(CameraEventsTest, ListenerOutlivingTheCameraDoesNothing) {
  auto& layer = cam.layer(1);
  Ref<Group> layerRef = layer;
  {
    auto other = std::make_unique<LayeredCamera>(*scene);
    Rect& r = other->layer(1).add<Rect>(0, 0, 1, 1);
    r.setPosition(1000, 160);
    other->setFocus(r);
    other->trackEvery(events);
  }
  events.dispatchEnterFrame();  // the listener is still there, its camera gone
  EXPECT_EQ(events.count(), 1u);
  EXPECT_TRUE(layerRef);
  EXPECT_EQ(layer.x(), 0);
}

}  // namespace
}  // namespace eng
