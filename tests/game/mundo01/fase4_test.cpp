#include <gtest/gtest.h>

#include <map>

#include "game/classes/Sound.h"
#include "game/classes/transitionManager.h"
#include "levelFixture.h"

namespace lumidor::test {
namespace {

TEST(Fase4, WinReplayCrossesThePillarsOnTheSprings) {
  LevelRun run("mundo01.fase4", "fase4-win");
  ASSERT_TRUE(run.runToResult(600));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(4, 80));
  EXPECT_EQ(run.t.game().sound.gearChannel, 0);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  // Frozen by the goal with nothing registered, cleared again by the result screen.
  EXPECT_FALSE(run.t.game().tm.paused);
}

// Follows the hero through the spring replay: for each landing on a spring, the top of the
// flight before it and the top of the bounce after it (smaller y is higher).
TEST(Fase4, Spring1ThrowsHigherThanSpring2FromTheSameHeight) {
  LevelRun run("mundo01.fase4", "fase4-spring");
  struct Bounce {
    float fellFrom = 1e9f, peak = 1e9f;
  };
  std::map<int, Bounce> bounces;  // spring 1 or 2
  float apex = 1e9f, lastVy = 0;
  int current = 0;
  for (int i = 0; i < 330 && run.hero(); ++i) {
    run.t.frames(1);
    eng::DisplayObject* h = run.hero();
    if (!h) break;
    const float vy = h->body()->linearVelocity().y;
    apex = std::min(apex, h->y());
    if (current) bounces[current].peak = std::min(bounces[current].peak, h->y());
    if (lastVy > 0 && vy <= 0) {  // a landing
      current = 0;
      if (h->y() > 200) {
        current = h->x() < 190 ? 1 : 2;
        bounces[current].fellFrom = apex;
      }
      apex = h->y();
    }
    lastVy = vy;
  }
  ASSERT_EQ(bounces.size(), 2u);
  EXPECT_NEAR(bounces[1].fellFrom, bounces[2].fellFrom, 1.0);
  EXPECT_LT(bounces[1].peak, bounces[2].peak - 40);      // bounce 1.2 against bounce 1
  EXPECT_LT(bounces[1].peak, bounces[1].fellFrom);       // spring 1 gives height
  EXPECT_NEAR(bounces[2].peak, bounces[2].fellFrom, 3);  // spring 2 gives it back
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
}

class Fase4Deaths : public ::testing::Test {
 protected:
  Fase4Deaths() : run("mundo01.fase4") { run.t.frames(40); }  // standing on pillar 1
  LevelRun run;
};

TEST_F(Fase4Deaths, ASpikeBesideASpringKillsWithoutDebris) {
  run.hero()->setPosition(80, 200);  // above spike 2
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 30));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 1);
  EXPECT_FALSE(run.hero()->isVisible());
  EXPECT_EQ(run.debris(), nullptr);
  EXPECT_FALSE(run.t.game().tm.paused);  // the registry is left alone
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_FALSE(run.result()->nextButton->hasTouchListener());
}

TEST_F(Fase4Deaths, AWheelCrushesWithDebrisAndFreezesTheRegistry) {
  eng::DisplayObject* wheel = run.images("img/rodaEspinho.png").at(1);
  run.hero()->setPosition(wheel->x(), wheel->y() - 14);  // right on top of wheel 2
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 30));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 1);
  EXPECT_FALSE(run.hero()->isVisible());
  EXPECT_TRUE(run.debris());
  EXPECT_TRUE(run.t.game().tm.paused);
  EXPECT_EQ(run.level()->record()->status, "angry.png");
}

TEST_F(Fase4Deaths, AFreezeWithNothingRegisteredIsUndoneByTheResultScreen) {
  transitionManager& tm = run.t.game().tm;
  ASSERT_EQ(tm.goingOn, 0);
  run.hero()->setX(240);  // over the gap between the pillars, past both springs
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 200));
  EXPECT_TRUE(tm.paused);  // the fall froze it, with no tween in it
  EXPECT_EQ(tm.goingOn, 0);
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_FALSE(tm.paused);
  // The next level's freeze works again.
  run.t.gotoScene("mundo01.fase4");
  EXPECT_FALSE(tm.paused);
  EXPECT_TRUE(tm.pauseAll());
  EXPECT_TRUE(tm.paused);
}

TEST(Fase4, WheelsRollAlongTheirChainsInStep) {
  LevelRun run("mundo01.fase4");
  auto wheels = run.images("img/rodaEspinho.png");
  ASSERT_EQ(wheels.size(), 2u);
  float min1 = 1000, max1 = -1000, min2 = 1000, max2 = -1000;
  for (int i = 0; i < 160; ++i) {
    run.t.frames(1);
    min1 = std::min(min1, wheels[0]->x());
    max1 = std::max(max1, wheels[0]->x());
    min2 = std::min(min2, wheels[1]->x());
    max2 = std::max(max2, wheels[1]->x());
  }
  EXPECT_NEAR(min1, 35, 0.1);
  EXPECT_NEAR(max1, 155, 0.1);
  EXPECT_NEAR(min2, 210, 0.1);
  EXPECT_NEAR(max2, 310, 0.1);
  EXPECT_EQ(wheels[0]->y(), 160);
}

}  // namespace
}  // namespace lumidor::test
