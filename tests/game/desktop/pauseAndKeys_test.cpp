// Desktop play by keys: a pause that freezes the level, the overlay and dialogs by keyboard,
// and the direction keys. Each case runs a committed replay headless.
#include <gtest/gtest.h>

#include <vector>

#include "../mundo01/levelFixture.h"
#include "engine/input/Input.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "game/classes/DisplayInfo.h"

namespace lumidor::test {
namespace {

/// Where every object of the level's group is (the hero, the hazards, the platforms).
std::vector<eng::Vec2> snapshot(LevelRun& run) {
  std::vector<eng::Vec2> at;
  for (eng::DisplayObject* o : run.where([](eng::DisplayObject&) { return true; }))
    at.push_back({o->x(), o->y()});
  return at;
}

void expectSame(const std::vector<eng::Vec2>& a, const std::vector<eng::Vec2>& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_FLOAT_EQ(a[i].x, b[i].x) << i;
    EXPECT_FLOAT_EQ(a[i].y, b[i].y) << i;
  }
}

void runTo(LevelRun& run, std::uint64_t frame) {
  while (run.t.engine().frame() < frame) run.t.frames(1);
}

TEST(PauseFreezes, TheHazardStandsStillWhilePausedAndTheRunResumesIdentically) {
  LevelRun plain("mundo01.fase2", "fase2-spike");
  LevelRun paused("mundo01.fase2", "pause-freezes");
  constexpr std::uint64_t kPauseFrames = 180;  // Escape at 120, Escape again at 300

  runTo(plain, 119);
  runTo(paused, 119);
  expectSame(snapshot(plain), snapshot(paused));

  runTo(paused, 121);
  ASSERT_TRUE(paused.t.game().displayInfo.overlayShown());
  const auto frozen = snapshot(paused);
  const int clock = paused.t.game().displayInfo.getTime();
  runTo(paused, 299);
  expectSame(frozen, snapshot(paused));  // nothing moved, not even the rising spike
  EXPECT_EQ(paused.t.game().displayInfo.getTime(), clock);
  EXPECT_EQ(paused.t.sceneName(), "mundo01.fase2");

  // After the pause, frame for frame the run the pause interrupted.
  for (std::uint64_t f : {125u, 140u, 160u}) {
    runTo(plain, f);
    runTo(paused, f + kPauseFrames);
    SCOPED_TRACE(f);
    expectSame(snapshot(plain), snapshot(paused));
  }
  plain.runToResult();
  paused.runToResult();
  EXPECT_EQ(plain.frameOfSound("sounds/arg.ogg"), 163u);
  EXPECT_EQ(paused.frameOfSound("sounds/arg.ogg"), 163u + kPauseFrames);
}

TEST(PauseKeys, TheArrowsMoveTheOverlaysFocusNotTheHeroAndEnterPicksTheIcon) {
  LevelRun run("mundo01.fase1", "pause-keys");
  runTo(run, 41);
  ASSERT_TRUE(run.t.game().displayInfo.overlayShown());
  ASSERT_TRUE(run.t.engine().alert.isShown());  // level 1 also asks the exit question
  const float x = run.hero()->x();
  runTo(run, 51);
  EXPECT_FALSE(run.t.engine().alert.isShown());  // Enter answered the focused "No"
  EXPECT_FALSE(run.t.engine().platform.quitRequested());
  EXPECT_TRUE(run.t.game().displayInfo.overlayShown());
  EXPECT_EQ(run.t.engine().input.focused(), run.t.game().displayInfo.resumeIcon.get());
  runTo(run, 61);
  EXPECT_EQ(run.t.engine().input.focused(), run.t.game().displayInfo.menuIcon.get());
  runTo(run, 71);
  EXPECT_EQ(run.t.engine().input.focused(), run.t.game().displayInfo.resumeIcon.get());
  runTo(run, 109);
  EXPECT_EQ(run.t.engine().input.focused(), run.t.game().displayInfo.menuIcon.get());
  EXPECT_FLOAT_EQ(run.hero()->x(), x);  // held Right and the arrows never reached the hero
  runTo(run, 111);
  EXPECT_EQ(run.t.sceneName(), "mainMenu");
  EXPECT_FALSE(run.t.engine().platform.quitRequested());
}

TEST(DirectionKeys, TheLastPressedWinsAndLettingGoReturnsToTheOtherStillHeld) {
  LevelRun run("mundo01.fase1", "keys-last-wins");
  auto xAt = [&](std::uint64_t f) {
    runTo(run, f);
    return run.hero()->x();
  };
  const float start = xAt(40);
  const float right = xAt(49);
  EXPECT_GT(right, start);  // Right
  const float left = xAt(55);
  EXPECT_LT(left, right);  // Left pressed over it
  const float back = xAt(68);
  EXPECT_GT(back, left + 10);         // Left let go: Right, still held, moves the hero on
  EXPECT_FLOAT_EQ(xAt(75), xAt(80));  // Right let go: the hero stops
}

}  // namespace
}  // namespace lumidor::test
