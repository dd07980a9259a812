#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/classes/transitionManager.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

constexpr const char* kScene = "mundo01.fase11";

/// The camera's offset of the hero's layer: the view's left edge is at world x -offset.
float viewLeft(LevelRun& run) { return -run.hero()->parent()->x(); }

TEST(Fase11, WinReplayCrossesThePillarsToTheGoal) {
  LevelRun run(kScene, "fase11-win");
  ASSERT_TRUE(run.runToResult(1200));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(11, 140));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  EXPECT_EQ(run.playCount("sounds/fish.ogg"), 1);
}

// The view starts at x 0 with the hero left of the centre, follows it once it passes the
// centre, and stops at x 1280 (showing up to 1760) while the hero walks on to the flag.
TEST(Fase11, CameraReplayShowsTheViewFollowTheHeroUpToItsRightBound) {
  LevelRun run(kScene, "fase11-camera");
  float maxLeft = -1e9f, lastHeroX = 0;
  bool followed = false, stopped = false;
  for (int f = 1; f <= 1200 && run.level() && run.hero(); ++f) {
    run.t.frames(1);
    if (!run.level() || !run.hero()) break;
    const float left = viewLeft(run), x = run.hero()->x();
    if (f <= 30) {
      EXPECT_FLOAT_EQ(left, 0) << "frame " << f;
    }
    if (x > 300 && x < 1500) {
      EXPECT_NEAR(left, x - 240, 12) << "frame " << f;
      followed = true;
    }
    if (x > 1560) {
      EXPECT_NEAR(left, 1280, 0.5) << "frame " << f;
      stopped = true;
    }
    maxLeft = std::max(maxLeft, left);
    lastHeroX = x;
  }
  EXPECT_TRUE(followed);
  EXPECT_TRUE(stopped);
  EXPECT_LE(maxLeft, 1280.01f);
  EXPECT_GT(lastHeroX, 1640);
  EXPECT_EQ(run.t.sceneName(), "reloadScene");
}

// ---- Defeats --------------------------------------------------------------------------------

class Fase11Defeat : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(Fase11Defeat, EndsOnceWithItsOwnSoundAndDebris) {
  expectDefeat(kScene, GetParam(), 1500, /*heroHidden=*/true);
}

INSTANTIATE_TEST_SUITE_P(Replays, Fase11Defeat,
                         ::testing::Values(DefeatCase{"fase11-sea", false, false},
                                           DefeatCase{"fase11-spike", true, true},
                                           DefeatCase{"fase11-wheel", true, true},
                                           DefeatCase{"fase11-fish", false, false},
                                           DefeatCase{"fase11-waterball", false, false}),
                         eng::test::PrintedName());

// ---- Hazards --------------------------------------------------------------------------------

/// The registered tweens of `obj`.
int tweensOn(LevelRun& run, const eng::DisplayObject* obj) {
  int n = 0;
  for (const auto& [id, entry] : run.t.game().tm.db) n += entry.object.get() == obj ? 1 : 0;
  return n;
}

// A hero dropped onto a rock bounces (bounce 0.2), so its landing starts several contacts; the
// rock still crumbles once, a second after the first touch, and the hero drops onto the wheel
// below it.
TEST(Fase11, ARockCrumblesOnceASecondAfterTheFirstTouch) {
  LevelRun run(kScene);
  run.t.frames(20);
  eng::DisplayObject* rock = run.tagged("rock").front();
  ASSERT_EQ(rock->x(), 580);
  const eng::Ref<eng::DisplayObject> alive(rock);  // a removed rock is freed: never touch it
  int touches = 0;
  std::uint64_t firstTouch = 0;
  run.t.engine().events.addCollision([&](const eng::CollisionEvent& e) {
    if (e.phase == eng::ContactPhase::Began && e.between("guy", "rock")) {
      ++touches;
      if (!firstTouch) firstTouch = run.t.engine().frame();
    }
  });
  run.hero()->setPosition(580, 60);
  for (int f = 0; f < 90 && alive; ++f) {
    run.t.frames(1);
    if (alive) {
      EXPECT_LE(tweensOn(run, rock), 1) << "frame " << f;
    }
  }
  EXPECT_GE(touches, 2);
  ASSERT_FALSE(alive);
  EXPECT_NEAR(static_cast<double>(run.t.engine().frame() - firstTouch), 30, 1.5);
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 60));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 1);  // wheel 1, below the rock
  EXPECT_TRUE(run.debris());
}

// The fish lies on the bottom line until the hero first crosses x 416, then leaps every time
// it comes to rest; later crossings only play the sound again.
TEST(Fase11, TheFishWakesAtTheLineAndKeepsLeaping) {
  LevelRun run(kScene);
  eng::DisplayObject* fish = run.tagged("fish").front();
  run.t.frames(120);
  EXPECT_NEAR(fish->y(), 311, 4);  // resting on the bottom line
  EXPECT_NEAR(fish->body()->linearVelocity().y, 0, 1);
  EXPECT_EQ(run.playCount("sounds/fish.ogg"), 0);

  for (int crossing = 0; crossing < 2; ++crossing) {
    run.hero()->setPosition(412, 140);  // on pillar 5, its right edge over the line
    run.t.frames(3);
    run.hero()->setPosition(380, 140);
    run.t.frames(3);
  }
  EXPECT_EQ(run.playCount("sounds/fish.ogg"), 2);
  int leaps = 0;
  float lastVy = 0;
  for (int f = 0; f < 900; ++f) {
    run.hero()->setPosition(30, 140);  // out of harm's way, on pillar 1
    run.t.frames(1);
    const float vy = fish->body()->linearVelocity().y;
    if (vy < -300 && lastVy > -300) ++leaps;
    lastVy = vy;
  }
  EXPECT_GE(leaps, 8);
}

TEST(Fase11, WaterBallsLeapFromTheFirstFrameAndKeepLeaping) {
  LevelRun run(kScene);
  auto balls = run.tagged("ballWater");
  ASSERT_EQ(balls.size(), 3u);
  run.t.frames(1);
  for (auto* b : balls) EXPECT_LT(b->body()->linearVelocity().y, -300);
  std::vector<int> leaps(3, 0);
  std::vector<float> lastVy(3, -370);
  for (int f = 0; f < 900; ++f) {
    run.hero()->setPosition(30, 140);
    run.t.frames(1);
    for (std::size_t i = 0; i < 3; ++i) {
      const float vy = balls[i]->body()->linearVelocity().y;
      if (vy < -300 && lastVy[i] > -300) {
        ++leaps[i];
        EXPECT_GT(balls[i]->y(), 300) << "a leap in mid-air, frame " << f;  // only from rest
      }
      lastVy[i] = vy;
      EXPECT_NEAR(balls[i]->x(), 1300 + 80 * static_cast<float>(i), 0.5);
    }
  }
  for (int n : leaps) EXPECT_GE(n, 8);
}

// Crossing "lineSensorGear1" lifts wheel 11 out from behind wheel 10 for two seconds; the
// second line does the same with wheel 12.
TEST(Fase11, TheGearLinesMakeTheirWheelsJump) {
  struct Case {
    float lineX;
    float wheelX;
    float scale;
  };
  for (const Case c : {Case{895, 930, 0.7f}, Case{1000, 1035, 1}}) {
    LevelRun run(kScene);
    run.t.frames(5);
    eng::Image* wheel = nullptr;
    for (auto* w : run.images("img/rodaEspinho.png")) {
      if (w->x() == c.wheelX && w->xScale() == c.scale) wheel = w;
    }
    ASSERT_TRUE(wheel);
    run.hero()->setPosition(c.lineX - 20, 147);
    run.t.frames(2);
    EXPECT_EQ(wheel->y(), 150);
    run.hero()->setPosition(c.lineX, 140);
    run.t.frames(1);
    run.hero()->setPosition(c.lineX - 20, 140);
    run.t.frames(8);
    EXPECT_EQ(wheel->y(), 114);
    run.t.frames(55);  // 2000 ms up there
    EXPECT_EQ(wheel->y(), 114);
    run.t.frames(15);
    EXPECT_EQ(wheel->y(), 150);
  }
}

// The three spikes rise together 2 s after the start, stay up 1 s, and do so every 3,240 ms.
TEST(Fase11, SpikesRiseInStep) {
  LevelRun run(kScene);
  auto spikes = run.tagged("espinho");
  ASSERT_EQ(spikes.size(), 3u);
  const auto all = [&](float y) {
    for (auto* s : spikes) {
      if (s->y() != y) return false;
    }
    return true;
  };
  for (int cycle = 0; cycle < 2; ++cycle) {
    const int start = static_cast<int>(std::lround(cycle * 3240 / (1000.0 / 30)));
    run.t.frames(start + 59 - static_cast<int>(run.t.engine().frame()));
    EXPECT_TRUE(all(170)) << cycle;
    run.t.frames(6);
    EXPECT_TRUE(all(148)) << cycle;
    run.t.frames(30);
    EXPECT_TRUE(all(170) == false) << cycle;
    run.t.frames(6);
    EXPECT_TRUE(all(170)) << cycle;
  }
}

// A fall into the sea anywhere along the level meets the bottom line: silent, no debris.
TEST(Fase11, AFallAnywhereEndsOnTheBottomLine) {
  for (const float x : {-40.0f, 60.0f, 700.0f, 1300.0f, 1700.0f, 2300.0f}) {
    LevelRun run(kScene);
    run.t.frames(20);
    run.hero()->setPosition(x, 250);
    ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 60)) << x;
    EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0) << x;
    EXPECT_EQ(run.debris(), nullptr) << x;
    EXPECT_EQ(run.level()->record()->status, "angry.png");
  }
}

}  // namespace
}  // namespace lumidor::test
