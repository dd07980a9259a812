/*
 * Covers the third level, where a key opens a cage around the goal and a saw patrols the floor.
 * The cage has two parts that change at different speeds: the bars that block the hero vanish at
 * once, while the gate picture rises in a registered tween. The tests therefore look at the
 * physics bodies, the picture and the tween registry separately, and check that neither a death
 * nor an early win leaves tweens running.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/classes/Sound.h"
#include "game/classes/transitionManager.h"
#include "levelFixture.h"

namespace lumidor::test {
namespace {

// Used by takeKey to place the hero: 8 to the left and 20 above, at (217, 245).
constexpr eng::Vec2 kKeyRockTop{225, 265};

// The three cage bars: the only untagged static boxes of 1 point across.
int bars(LevelRun& run) {
  // The bars carry no name, so they are recognised by shape: a body, an empty name, and a width or
  // height of exactly 1. Another unnamed body that thin would be counted too.
  return static_cast<int>(run.where([](eng::DisplayObject& o) {
                               return o.body() && o.myName.empty() &&
                                      (o.width() == 1 || o.height() == 1);
                             })
                              .size());
}

TEST(Fase3, WinReplayOpensTheCageAndReachesTheGoal) {
  LevelRun run("mundo01.fase3", "fase3-win");
  EXPECT_EQ(bars(run), 3);
  ASSERT_TRUE(run.runToResult(700));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/saw.ogg"), 1);
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(3, 70));
  EXPECT_EQ(run.t.game().sound.gearChannel, 0);  // the saw loop stopped by the goal
  EXPECT_EQ(run.t.game().tm.goingOn, 0);
}

TEST(Fase3, TheSawFadesTheHeroThenShowsDebrisAndFreezesTheTweens) {
  LevelRun run("mundo01.fase3", "fase3-saw");
  ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/arg.ogg") > 0; }, 200));
  const std::uint64_t touched = run.t.engine().frame();
  // The same pointer is used after the fade, which works because this death hides the hero and
  // does not remove it.
  eng::DisplayObject* hero = run.hero();
  ASSERT_TRUE(hero);
  EXPECT_TRUE(hero->isVisible());
  EXPECT_EQ(run.debris(), nullptr);
  EXPECT_TRUE(run.t.engine().physics.isRunning());  // the level goes on during the fade

  ASSERT_TRUE(run.t.runUntil([&] { return !hero->isVisible(); }, 10));
  EXPECT_EQ(run.t.engine().frame() - touched, 3u);  // 100 ms
  EXPECT_EQ(hero->alpha(), 0);
  EXPECT_TRUE(run.debris());
  // Debris, the tween freeze and the physics stop are all expected when the fade ends, not at the
  // touch; the 500 ms wait for the result screen also counts from here.
  EXPECT_TRUE(run.t.game().tm.paused);
  EXPECT_FALSE(run.t.engine().physics.isRunning());
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  const std::uint64_t faded = run.t.engine().frame();

  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.t.engine().frame() - faded, 15u);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 1);
  EXPECT_EQ(run.result()->nextButton->file(), "img/iconLargeBlockNext.png");
}

class Fase3Cage : public ::testing::Test {
 protected:
  Fase3Cage() : run("mundo01.fase3") { run.t.frames(60); }  // the key has settled on its rock
  void takeKey() {
    run.hero()->setPosition(kKeyRockTop.x - 8, kKeyRockTop.y - 20);
    ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 30));
  }
  LevelRun run;
};

TEST_F(Fase3Cage, BeforeTheKeyTheGoalCannotBeReached) {
  // Placed directly on the goal floor, so the bars alone are tested and not the way there.
  run.hero()->setPosition(405, 115);  // on the goal floor, outside the left bar
  run.press("right");
  run.t.frames(60);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase3");
  EXPECT_LT(run.hero()->x(), 420);
}

TEST_F(Fase3Cage, TheKeyRemovesTheBarsAtOnceWhileTheGateImageRises) {
  eng::Image* gate = run.image("img/fase6/grade.png");
  ASSERT_TRUE(gate);
  takeKey();
  run.t.frames(1);
  // One frame after the pickup the way is already free, although the gate picture still covers it.
  EXPECT_EQ(bars(run), 0);
  EXPECT_GT(gate->y(), 90);  // the picture has only begun to rise
  EXPECT_EQ(run.t.game().tm.goingOn, 1);
  EXPECT_TRUE(run.tagged("key").empty());
}

TEST_F(Fase3Cage, TheGoalReachedWhileTheGateRisesStopsItsTween) {
  eng::Ref<eng::Image> gate = run.image("img/fase6/grade.png");
  takeKey();
  // A single frame lets the gate's tween begin, so the goal is reached while it is still under
  // way.
  run.t.frames(1);
  run.hero()->setPosition(430, 115);  // inside the open cage, beside the sensor
  run.press("right");
  ASSERT_TRUE(run.t.runUntil([&] { return run.t.sceneName() == "reloadScene"; }, 30));
  EXPECT_EQ(run.t.game().tm.goingOn, 0);
  // Checked in the engine as well as in the registry: a count of 0 in goingOn alone would not show
  // that the tween itself had stopped.
  EXPECT_EQ(run.t.engine().tweens.activeCount(), 0u);
  EXPECT_EQ(run.lastScene("reloadScene")["record"]["status"], "happy.png");
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
}

TEST(Fase3, TheSawRunsAlongTheFloor) {
  LevelRun run("mundo01.fase3");
  eng::Image* saw = run.image("img/fase5/engrenagem.png");
  ASSERT_TRUE(saw);
  EXPECT_EQ(saw->myName, "rodaEsp");
  // Both limits start outside the saw's range, so the first frame replaces them.
  float minX = 1000, maxX = -1000;
  for (int i = 0; i < 130; ++i) {
    run.t.frames(1);
    minX = std::min(minX, saw->x());
    maxX = std::max(maxX, saw->x());
    EXPECT_EQ(saw->y(), 180);
  }
  // The extremes seen over 130 frames must match both ends of the run, which shows that the saw
  // covers the full stretch from 30 to 170 and does not overshoot.
  EXPECT_NEAR(minX, 30, 0.1);
  EXPECT_NEAR(maxX, 170, 0.1);
}

}  // namespace
}  // namespace lumidor::test
