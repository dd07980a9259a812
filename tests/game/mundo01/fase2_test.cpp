/*
 * Covers the second level, whose record is marked as a defeat while play goes on and turns into a
 * win only at the goal. Tests replay a win and a death on a spike, follow the spikes' cosine
 * movement frame by frame, and check that entry clears timers left by an earlier scene without
 * losing the level's own clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "game/classes/DisplayInfo.h"
#include "game/classes/timerManager.h"
#include "levelFixture.h"

namespace lumidor::test {
namespace {

TEST(Fase2, WinReplayShowsAWinAfterEveryFrameMarkedADefeat) {
  LevelRun run("mundo01.fase2", "fase2-win");
  int defeatMarked = 0, frames = 0;
  while (run.t.sceneName() == "mundo01.fase2" && frames < 600) {
    run.t.frames(1);
    ++frames;
    // Adds one for each frame that ends with the defeat marking. The level is tested for null
    // first, as the last step of the loop leaves the scene.
    if (run.level()) defeatMarked += run.level()->record()->status == "angry.png";
  }
  ASSERT_EQ(run.t.sceneName(), "reloadScene");
  EXPECT_EQ(defeatMarked, frames - 1);  // every frame but the goal's

  // A fatal assertion inside the helper returns only from the helper; this wrapper ends the test
  // as well.
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(2, 60));
  EXPECT_EQ(run.lastScene("reloadScene")["record"]["status"], "happy.png");
}

TEST(Fase2, BrushingASpikeKillsWithoutDebris) {
  LevelRun run("mundo01.fase2", "fase2-spike");
  ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/arg.ogg") > 0; }, 300));
  const std::uint64_t killed = run.t.engine().frame();
  EXPECT_EQ(run.hero(), nullptr);  // removed at once
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  EXPECT_EQ(run.debris(), nullptr);
  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.t.engine().frame() - killed, 15u);  // 500 ms
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 1);
  ASSERT_TRUE(run.result());
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_FALSE(run.result()->nextButton->hasTouchListener());
  EXPECT_EQ(run.lastScene("reloadScene")["record"]["blockBtnNext"], true);
}

TEST(Fase2, SpikesBobFromTheTopOfTheirRange) {
  LevelRun run("mundo01.fase2");
  eng::DisplayObject* spike1 = run.tagged("esp1").at(0);
  eng::DisplayObject* spike2 = run.tagged("esp2").at(0);
  EXPECT_FLOAT_EQ(spike1->x(), 122);  // left edge at 110
  EXPECT_FLOAT_EQ(spike1->y(), 200);  // as built
  EXPECT_FLOAT_EQ(spike2->y(), 100);
  run.t.frames(1);  // the level's first frame: 90 + 50 cos(0)
  EXPECT_FLOAT_EQ(spike1->y(), 140);
  EXPECT_FLOAT_EQ(spike2->y(), 210);
  run.t.frames(40);
  // Time advances 0.01 per frame, so 40 frames after the first give t = 0.4: spike 1 is then at 90
  // + 50 cos(2), about 69.2, and spike 2 at 160 + 50 cos(2.4), about 123.1.
  const double t = 0.01 * 40;
  EXPECT_NEAR(spike1->y(), 90 + 50 * std::cos(5 * t), 1e-3);
  EXPECT_NEAR(spike2->y(), 160 + 50 * std::cos(6 * t), 1e-3);
}

TEST(Fase2, EntryCancelsWhatTheStashHeldAndStillRunsTheClock) {
  TestGame t;
  t.registerScene("before", [](eng::Group&, eng::Group&) {});
  t.boot("before");
  // Five seconds is far longer than the test runs, so the timer can be inactive only through
  // cancellation, not by having fired.
  const eng::TimerId left = t.game().timerStash.add(5000, [] {});
  t.gotoScene("mundo01.fase2");
  EXPECT_FALSE(t.engine().timers.isActive(left));
  // One frame more than a second, enough for a single clock tick.
  t.frames(31);
  EXPECT_EQ(t.game().displayInfo.seconds, 1);
}

}  // namespace
}  // namespace lumidor::test
