#include <gtest/gtest.h>

#include <cmath>

#include "game/classes/transitionManager.h"
#include "levelFixture.h"

namespace lumidor::test {
namespace {

constexpr const char* kGear = "img/fase5/engrenagem.png";
constexpr const char* kGate = "img/fase6/grade.png";

TEST(Fase7, WinReplayTakesTheKeyAndDropsThroughTheRaisedGate) {
  LevelRun run("mundo01.fase7", "fase7-win");
  ASSERT_TRUE(run.runToResult(700));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(7, 110));
}

// Each pair turns on a circle of radius 30, its two gears always at the ends of a diameter; the
// third circle's centre stays 5 left of its rock's.
TEST(Fase7, GearPairsCircleTheirRocksOppositeEachOther) {
  LevelRun run("mundo01.fase7");
  auto gears = run.images(kGear);
  ASSERT_EQ(gears.size(), 8u);
  // Drawing order: pairs 1b, 2a, 2b, 3a, 3b, 4a, 4b, then 1a in front.
  struct Pair {
    eng::Image *a, *b;
    float cx;
  };
  const Pair pairs[] = {{gears[7], gears[0], 102},
                        {gears[1], gears[2], 180},
                        {gears[3], gears[4], 255},
                        {gears[5], gears[6], 340}};
  float minY = 1000, maxY = -1000;
  for (int i = 0; i < 130; ++i) {
    run.t.frames(1);
    for (const Pair& p : pairs) {
      EXPECT_NEAR((p.a->x() + p.b->x()) / 2, p.cx, 0.01);
      EXPECT_NEAR((p.a->y() + p.b->y()) / 2, 112, 0.01);
      EXPECT_NEAR(std::hypot(p.a->x() - p.cx, p.a->y() - 112), 30, 0.01);
      // All four diameters parallel.
      EXPECT_NEAR(std::abs(p.a->y() - 112), std::abs(pairs[0].a->y() - 112), 0.01);
      EXPECT_NEAR(std::abs(p.a->x() - p.cx), std::abs(pairs[0].a->x() - 102), 0.01);
    }
    minY = std::min(minY, pairs[0].a->y());
    maxY = std::max(maxY, pairs[0].a->y());
  }
  EXPECT_NEAR(minY, 82, 0.1);
  EXPECT_NEAR(maxY, 142, 0.1);
}

class Fase7Gate : public ::testing::Test {
 protected:
  Fase7Gate() : run("mundo01.fase7") { run.t.frames(40); }  // key settled on the fifth rock
  void takeKey() {
    run.hero()->setPosition(420, 95);  // onto the key
    ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 30));
  }
  LevelRun run;
};

TEST_F(Fase7Gate, BeforeTheKeyTheGateKeepsTheHeroFromTheGoal) {
  run.t.frames(23);                   // pair 3's diameter lies level: its gears are clear
  run.hero()->setPosition(233, 152);  // straight above the goal sensor, just over the gate
  run.t.frames(60);
  ASSERT_EQ(run.t.sceneName(), "mundo01.fase7");
  EXPECT_NEAR(run.hero()->y(), 161.5 - 5, 1.5);  // standing on the gate's top
}

TEST_F(Fase7Gate, TheKeyLiftsTheGateAndItsBodyToTheTop) {
  eng::Image* gate = run.image(kGate);
  ASSERT_TRUE(gate && gate->body());
  ASSERT_NO_FATAL_FAILURE(takeKey());
  EXPECT_TRUE(run.tagged("key").empty());
  run.t.frames(61);
  EXPECT_FLOAT_EQ(gate->y(), 0);
  run.hero()->setPosition(233, 175);  // below the gears' reach: it drops onto the sensor
  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
}

TEST_F(Fase7Gate, AGearCrushStopsTheRisingGateWhereItIs) {
  eng::Image* gate = run.image(kGate);
  ASSERT_NO_FATAL_FAILURE(takeKey());
  run.t.frames(20);
  eng::Image* gear = run.images(kGear).at(0);
  run.hero()->setPosition(gear->x(), gear->y());
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 5));
  const float stopped = gate->y();
  EXPECT_GT(stopped, 20);
  EXPECT_LT(stopped, 180);
  EXPECT_EQ(run.t.game().tm.goingOn, 0);
  EXPECT_TRUE(run.debris());
  EXPECT_FALSE(run.hero()->isVisible());
  run.t.frames(10);  // physics paused, the result screen still to come
  EXPECT_FLOAT_EQ(gate->y(), stopped);
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_FALSE(run.result()->nextButton->hasTouchListener());
}

// No wall on the right: the hero walks off the fifth rock and falls outside the screen; the fall
// sensor reaches out there too, and ends the run as a plain fall.
TEST(Fase7, WalkingOffTheRightEdgeEndsAsAFall) {
  expectFallPastTheRightEdge("mundo01.fase7", "fase7-right-edge", 600);
}

}  // namespace
}  // namespace lumidor::test
