#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/classes/transitionManager.h"
#include "levelFixture.h"

namespace lumidor::test {
namespace {

constexpr const char* kBridge = "img/fase5/bridge.png";
constexpr float kColumnTop = 30;

// The walkway: the only box 70 points long and 1 high.
eng::DisplayObject* walkway(LevelRun& run) {
  auto found = run.where([](eng::DisplayObject& o) { return o.width() == 70 && o.height() == 1; });
  return found.size() == 1 ? found.front() : nullptr;
}

TEST(Fase5, WinReplayCrossesTheColumnTakesTheKeyAndWalksTheBridge) {
  LevelRun run("mundo01.fase5", "fase5-win");
  ASSERT_TRUE(run.runToResult(1000));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(5, 90));
}

// Follows the hero through the spring replay: every push (a frame that ends faster than 200
// points a second upward from one that was not going up at half that), and the highest point
// after each.
TEST(Fase5, EachTouchOfTheSpringThrowsTheHeroOverTheColumnTop) {
  LevelRun run("mundo01.fase5", "fase5-spring");
  std::vector<float> peaks;  // the hero's top, highest after each push
  float lastVy = 0;
  for (int i = 0; i < 400 && run.hero(); ++i) {
    run.t.frames(1);
    eng::DisplayObject* h = run.hero();
    if (!h) break;
    const float vy = h->body()->linearVelocity().y;
    if (vy < -200 && lastVy > -100) peaks.push_back(1e9f);
    if (!peaks.empty()) peaks.back() = std::min(peaks.back(), h->y() - 5);
    lastVy = vy;
  }
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_LT(peaks[0], kColumnTop - 10);  // the foot clears the column's top
  EXPECT_LT(peaks[1], peaks[0]);         // landing from higher, it goes higher
  ASSERT_TRUE(run.runToResult(700));
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
}

class Fase5Spring : public ::testing::Test {
 protected:
  // The hero laid gently on the spring (top at y 216.5), so it rests there, until the wheels
  // in the shaft above all swing near the left end of their paths (about frame 140).
  Fase5Spring() : run("mundo01.fase5") {
    run.t.frames(15);
    run.hero()->setPosition(209, 211);
    run.t.frames(115);
  }
  float highestTop(int frames) {
    float top = 1e9f;
    for (int i = 0; i < frames && run.hero(); ++i) {
      run.t.frames(1);
      if (run.hero()) top = std::min(top, run.hero()->y() - 5);
    }
    return top;
  }
  LevelRun run;
};

TEST_F(Fase5Spring, TheHeroRestsOnTheSpring) {
  EXPECT_NEAR(run.hero()->y(), 211, 1);
  EXPECT_NEAR(run.hero()->body()->linearVelocity().y, 0, 1);
  EXPECT_EQ(run.level()->jumpReady(), false);  // the spring's contact re-armed the jump
}

TEST_F(Fase5Spring, AJumpFromTheSpringClearsTheColumnTop) {
  run.press("jump");
  EXPECT_LT(highestTop(25), kColumnTop);
}

TEST_F(Fase5Spring, WalkingOffTheSpringThrowsTheHeroUp) {
  run.press("left");
  run.t.frames(7);  // off the spring's left end
  run.release("left");
  const float before = run.hero()->y();
  EXPECT_LT(highestTop(20), before - 100);
}

class Fase5Bridge : public ::testing::Test {
 protected:
  Fase5Bridge() : run("mundo01.fase5") { run.t.frames(30); }  // key settled on its ledge
  void takeKey() {
    run.hero()->setPosition(265, 225);  // onto the key
    ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 20));
  }
  LevelRun run;
};

TEST_F(Fase5Bridge, TheWalkwayIsSolidOnlyOnceTheBridgeIsDown) {
  eng::Image* bridge = run.image(kBridge);
  eng::DisplayObject* way = walkway(run);
  ASSERT_TRUE(bridge && way);
  EXPECT_EQ(bridge->y(), -100);
  EXPECT_FALSE(way->isVisible());
  EXPECT_EQ(way->body(), nullptr);
  ASSERT_NO_FATAL_FAILURE(takeKey());
  EXPECT_TRUE(run.tagged("key").empty());
  run.t.frames(58);  // nearly 2000 ms: coming down, carrying nothing
  EXPECT_GT(bridge->y(), 0);
  EXPECT_LT(bridge->y(), 20);
  EXPECT_EQ(way->body(), nullptr);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 0);
  run.t.frames(3);
  EXPECT_FLOAT_EQ(bridge->y(), 20);
  EXPECT_TRUE(way->isVisible());
  ASSERT_NE(way->body(), nullptr);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  // The hero stands on it.
  run.hero()->setPosition(400, 90);
  run.t.frames(20);
  EXPECT_NEAR(run.hero()->y(), 102 - 5, 1);
}

TEST(Fase5, HazardsMoveOnTheirPathsFromTheFirstFrame) {
  LevelRun run("mundo01.fase5");
  auto wheels = run.images("img/rodaEspinho.png");
  eng::Image* gear = run.image("img/fase5/engrenagemComApoio.png");
  ASSERT_EQ(wheels.size(), 3u);
  ASSERT_TRUE(gear);
  EXPECT_EQ(wheels[0]->x(), 205);
  EXPECT_EQ(gear->y(), 10);
  run.t.frames(1);
  for (eng::Image* w : wheels) EXPECT_NEAR(w->x(), 175, 0.01);
  EXPECT_NEAR(gear->y(), 25, 0.01);
  float gearMin = 1e9f, gearMax = -1e9f;
  for (int i = 0; i < 80; ++i) {
    run.t.frames(1);
    gearMin = std::min(gearMin, gear->y());
    gearMax = std::max(gearMax, gear->y());
    EXPECT_EQ(gear->rotation(), 0);
  }
  EXPECT_NEAR(gearMin, 25, 0.2);
  EXPECT_NEAR(gearMax, 235, 0.2);
  EXPECT_NEAR(wheels[0]->rotation(), 6 * 81, 0.01);
}

TEST(Fase5, WalkingOffTheRightEdgeEndsAsAFall) {
  expectFallPastTheRightEdge("mundo01.fase5", "fase5-right-edge", 1000);
}

}  // namespace
}  // namespace lumidor::test
