#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

constexpr const char* kWheel = "img/rodaEspinho.png";
constexpr const char* kGearOnSupport = "img/fase5/engrenagemComApoio.png";
constexpr const char* kThinGate = "img/fase10/grade.png";

TEST(Fase10, WinReplayTakesTheKeyAndDropsDownTheShaftOntoTheFlag) {
  LevelRun run("mundo01.fase10", "fase10-win");
  ASSERT_TRUE(run.runToResult(900));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(10, 140));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
}

// The hero starts clear of the screen-edge wall: nothing touches it in the air, so no jump is
// armed until it lands on the start pillar.
TEST(Fase10, TheHeroFallsOntoTheStartPillarWithoutAnArmedJump) {
  LevelRun run("mundo01.fase10");
  for (int i = 0; i < 20; ++i) {
    run.t.frames(1);
    EXPECT_FALSE(run.level()->jumpReady().has_value()) << "frame " << i + 1;
  }
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->jumpReady() == false; }, 20));
  run.t.frames(30);  // done bouncing
  EXPECT_NEAR(run.hero()->x(), 2, 0.01);
  EXPECT_NEAR(run.hero()->y(), 184 - 5, 1);
}

// Six hazards stand still; seven run on theta = 8 t - pi, each from its place in the layout.
TEST(Fase10, MovingHazardsFollowTheirPathsAndTheOthersStay) {
  LevelRun run("mundo01.fase10");
  auto wheels = run.images(kWheel);
  auto gears = run.images(kGearOnSupport);
  ASSERT_EQ(wheels.size(), 11u);
  ASSERT_EQ(gears.size(), 2u);
  struct Path {
    eng::Image* obj;
    double (*x)(double);
    double (*y)(double);
  };
  using std::cos, std::sin;
  const Path paths[] = {
      {wheels[0], [](double) { return 92.0; }, [](double) { return 186.0; }},
      {wheels[1], [](double) { return 132.0; }, [](double) { return 186.0; }},
      {wheels[2], [](double a) { return 160 + 55 * cos(a); }, [](double) { return 252.0; }},
      {wheels[3], [](double) { return 235.0; }, [](double a) { return 210 + 25 * cos(a); }},
      {wheels[4], [](double a) { return 251 + 30 * cos(a); },
       [](double a) { return 131 + 30 * sin(a); }},
      {wheels[5], [](double a) { return 251 + 30 * sin(a); },
       [](double a) { return 131 + 30 * cos(a); }},
      {wheels[6], [](double) { return 393.0; }, [](double) { return 168.0; }},
      {wheels[7], [](double) { return 442.0; }, [](double) { return 130.0; }},
      {wheels[8], [](double) { return 470.0; }, [](double) { return 180.0; }},
      {wheels[9], [](double) { return 420.0; }, [](double) { return 210.0; }},
      {wheels[10], [](double a) { return 350 + 35 * cos(a); }, [](double) { return 152.0; }},
      {gears[0], [](double) { return 45.0; }, [](double a) { return 130 + 105 * cos(a); }},
      {gears[1], [](double) { return 300.0; }, [](double a) { return 130 + 105 * cos(a); }},
  };
  // The ring's first wheel tells the angle; every path must agree with it, and it must grow
  // by 0.08 a frame.
  double last = 0;
  for (int i = 0; i < 80; ++i) {  // a whole turn
    run.t.frames(1);
    const double theta = std::atan2(wheels[4]->y() - 131, wheels[4]->x() - 251);
    if (i > 0) {
      EXPECT_NEAR(std::remainder(theta - last, 2 * std::numbers::pi), 0.08, 1e-4);
    }
    last = theta;
    for (std::size_t k = 0; k < std::size(paths); ++k) {
      EXPECT_NEAR(paths[k].obj->x(), paths[k].x(theta), 0.01) << "hazard " << k << " frame " << i;
      EXPECT_NEAR(paths[k].obj->y(), paths[k].y(theta), 0.01) << "hazard " << k << " frame " << i;
    }
  }
}

class Fase10Gate : public ::testing::Test {
 protected:
  Fase10Gate() : run("mundo01.fase10") { run.t.frames(40); }  // the key settled on its rock
  LevelRun run;
};

TEST_F(Fase10Gate, TheKeyRestsOnTheSixthRockInsideTheRingWithoutBeingTouched) {
  run.t.frames(80);  // a whole turn of the ring
  auto keys = run.tagged("key");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_NEAR(keys[0]->x(), 255, 0.5);
  EXPECT_NEAR(keys[0]->y(), 135 - 6, 1);
}

TEST_F(Fase10Gate, TheGateStopsTheHeroOnTheTallPillarUntilTheKeyLiftsIt) {
  run.hero()->setPosition(400, 75);  // on the tall pillar's top
  run.press("right");
  run.t.frames(30);
  EXPECT_LT(run.hero()->x(), 413.5 - 4);
  EXPECT_NEAR(run.hero()->y(), 83 - 5, 1);
  run.release("right");
  eng::Image* gate = run.image(kThinGate);
  ASSERT_TRUE(gate && gate->body());
  auto keys = run.tagged("key");
  ASSERT_EQ(keys.size(), 1u);
  run.hero()->setPosition(keys[0]->x(), keys[0]->y());
  ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 5));
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  run.hero()->setPosition(400, 75);
  run.t.frames(61);
  EXPECT_FLOAT_EQ(gate->y(), 0);
  run.press("right");
  run.t.frames(20);
  EXPECT_GT(run.hero()->x(), 419);  // off the pillar's right edge, into the shaft
}

// A crush leaves the transition registry running: the gate the key set rising goes on rising.
TEST_F(Fase10Gate, AWheelCrushLeavesTheRisingGateRising) {
  eng::Image* gate = run.image(kThinGate);
  auto keys = run.tagged("key");
  ASSERT_EQ(keys.size(), 1u);
  run.hero()->setPosition(keys[0]->x(), keys[0]->y());
  ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 5));
  run.t.frames(10);
  eng::Image* wheel = run.images(kWheel).at(0);  // fixed, beside the second rock
  run.hero()->setPosition(wheel->x(), wheel->y());
  ASSERT_TRUE(run.runToEnd(5));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 1);
  const float crushedAt = gate->y();
  run.t.frames(10);
  EXPECT_LT(gate->y(), crushedAt - 2);
}

class Fase10Deaths : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(Fase10Deaths, EachHazardKillsItsOwnWay) { expectDefeat("mundo01.fase10", GetParam(), 600); }

INSTANTIATE_TEST_SUITE_P(Hazards, Fase10Deaths,
                         ::testing::Values(DefeatCase{"fase10-wheel", true, true, kWheel},
                                           DefeatCase{"fase10-gear", true, true, kGearOnSupport},
                                           DefeatCase{"fase10-fall", false, false}),
                         eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
