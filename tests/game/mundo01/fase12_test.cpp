#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

constexpr const char* kScene = "mundo01.fase12";

eng::DisplayObject* boat(LevelRun& run) { return run.tagged("boat").front(); }
/// The camera's offset of the hero's layer: the view's left edge is at world x -offset.
float viewLeft(LevelRun& run) { return -boat(run)->parent()->x(); }

TEST(Fase12, WinReplayRidesTheRiverToTheGoal) {
  LevelRun run(kScene, "fase12-win");
  ASSERT_TRUE(run.runToResult(1500));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(12, 140));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 2);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 2);
  EXPECT_EQ(run.playCount("sounds/theme.ogg"), 0);  // the level starts no music
}

// With no button touched the hero rides the boat at its pace; holding left it falls back at 1
// point a frame in the world, holding right it runs ahead at 3; the view follows the boat.
TEST(Fase12, TheDriftCarriesTheHeroAtTheBoatsPace) {
  LevelRun run(kScene);
  run.t.frames(30);  // landed on the boat
  eng::DisplayObject* hero = run.hero();
  eng::DisplayObject* b = boat(run);
  EXPECT_EQ(b->x(), 50 + 2 * 30);
  const float offset = hero->x() - b->x();
  run.t.frames(10);
  EXPECT_FLOAT_EQ(hero->x() - b->x(), offset);
  EXPECT_NEAR(hero->y(), 160, 1);

  float x = hero->x();
  run.press("left");
  run.t.frames(5);
  EXPECT_FLOAT_EQ(hero->x(), x - 5);
  run.release("left");
  run.t.frames(1);
  x = hero->x();
  run.press("right");
  run.t.frames(4);
  EXPECT_FLOAT_EQ(hero->x(), x + 12);
  // A jump with right still held: 4 points a frame until the button is let go.
  run.press("jump");
  run.t.frames(1);
  run.release("jump");
  x = hero->x();
  run.t.frames(5);
  EXPECT_FLOAT_EQ(hero->x(), x + 20);
  run.release("right");
  run.t.frames(1);
  x = hero->x();
  run.t.frames(5);
  EXPECT_FLOAT_EQ(hero->x(), x + 10);
}

TEST(Fase12, TheViewFollowsTheBoatAndStopsAtItsRightBound) {
  LevelRun run(kScene);
  for (int f = 1; f <= 1440 && run.level(); ++f) {
    run.hero()->setPosition(boat(run)->x(), 100);  // kept out of harm's way, above the boat
    run.hero()->body()->setLinearVelocity(0, 0);
    run.t.frames(1);
    if (!run.level() || run.level()->ended()) break;
    const float bx = boat(run)->x();
    if (bx <= 240) {
      EXPECT_FLOAT_EQ(viewLeft(run), 0) << f;
    } else if (bx < 2600) {
      EXPECT_NEAR(viewLeft(run), bx - 240, 3) << f;
    } else if (bx > 2680) {
      EXPECT_NEAR(viewLeft(run), 2400, 0.5) << f;
    }
    EXPECT_FLOAT_EQ(boat(run)->parent()->y(), 0);  // never scrolls up or down
  }
}

// ---- Defeats --------------------------------------------------------------------------------

class Fase12Defeat : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(Fase12Defeat, EndsOnceWithItsOwnSoundAndDebris) {
  expectDefeat(kScene, GetParam(), 1600, /*heroHidden=*/true);
}

INSTANTIATE_TEST_SUITE_P(Replays, Fase12Defeat,
                         ::testing::Values(DefeatCase{"fase12-water", false, false},
                                           DefeatCase{"fase12-wheel", true, true},
                                           DefeatCase{"fase12-deadend", false, false}),
                         eng::test::PrintedName());

// ---- The river ------------------------------------------------------------------------------

// A fall into the water anywhere, up to the dead end and past it, meets the bottom line.
TEST(Fase12, AFallAnywhereEndsOnTheBottomLine) {
  for (const float x : {-40.0f, 300.0f, 1500.0f, 2340.0f, 2600.0f, 2900.0f}) {
    LevelRun run(kScene);
    run.t.frames(20);
    run.hero()->setPosition(x, 250);
    ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 60)) << x;
    EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0) << x;
    EXPECT_EQ(run.debris(), nullptr) << x;
    EXPECT_EQ(run.level()->record()->status, "angry.png");
  }
}

// Stopped by the hidden wall while gate 1 is shut, the hero stays behind as the boat moves on
// (through the wall) and the run ends.
TEST(Fase12, TheHiddenWallHoldsTheHeroBackWhileGate1IsShut) {
  LevelRun run(kScene);
  run.t.frames(20);
  run.hero()->setPosition(680, 158);
  boat(run)->setX(680);
  float heroX = 0;
  ASSERT_TRUE(run.t.runUntil(
      [&] {
        heroX = run.hero()->x();
        return boat(run)->x() > 730 || run.level()->ended();
      },
      40));
  EXPECT_LT(heroX, 698);  // held back (or crushed there by the circling wheel)
  EXPECT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 120));
}

// Bumping rock 1 from below makes it vanish at once and drops key 1; the bump re-arms the jump,
// and a second jump into the falling key takes it: gate 1 opens (the sound, then a 2000 ms
// rise), and the key sound plays once.
TEST(Fase12, Key1FallsFromItsRockAndOpensGate1) {
  LevelRun run(kScene);
  run.t.frames(60);
  eng::DisplayObject* rock1 = run.tagged("rock").front();
  eng::DisplayObject* key = run.tagged("key").front();
  const eng::Ref<eng::DisplayObject> rockLeft(rock1), keyLeft(key);  // removed ones are freed
  eng::DisplayObject* gate = run.tagged("grade").front();
  ASSERT_EQ(rock1->x(), 580);
  EXPECT_NEAR(key->y(), 103, 1);  // resting on the rock
  run.hero()->setPosition(566, 145);
  run.hero()->body()->setLinearVelocity(0, -200);
  run.t.frames(3);
  EXPECT_FALSE(rockLeft);
  EXPECT_EQ(run.level()->jumpReady(), false);
  run.press("left");  // against the drift, clear of wheel 7
  run.press("jump");
  ASSERT_TRUE(run.t.runUntil([&] { return !keyLeft || run.level()->ended(); }, 30));
  EXPECT_FALSE(run.level()->ended());
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  run.release("left");
  const auto hold = [&] {  // the hero kept out of harm's way, in the air
    run.hero()->setPosition(560, 60);
    run.hero()->body()->setLinearVelocity(0, 0);
    return gate->y() == 0;
  };
  run.t.runUntil([&] { return hold() && false; }, 30);
  EXPECT_NEAR(gate->y(), 106.0 / 2, 4);  // half way up after a second
  EXPECT_TRUE(run.t.runUntil(hold, 33));
  EXPECT_FALSE(run.level()->ended());
}

// A "rock2" carries the hero 300 ms after the first touch, a "rock" gives way at once; each
// once, however often it is touched.
TEST(Fase12, RocksCrumbleOnceAtTheirOwnPace) {
  struct Case {
    const char* tag;
    float x, y;
    int frames;  // from the first touch to the removal
  };
  for (const Case c : {Case{"rock2", 1200, 140, 9}, Case{"rock", 840, 162, 1}}) {
    LevelRun run(kScene);
    run.t.frames(20);
    eng::DisplayObject* rock = nullptr;
    for (auto* r : run.tagged(c.tag)) {
      if (r->x() == c.x) rock = r;
    }
    ASSERT_TRUE(rock) << c.tag;
    const eng::Ref<eng::DisplayObject> left(rock);  // a removed rock is freed: never touch it
    std::uint64_t first = 0;
    int touches = 0;
    run.t.engine().events.addCollision([&, rock](const eng::CollisionEvent& e) {
      const bool withRock = e.object1 == rock || e.object2 == rock;
      if (e.phase == eng::ContactPhase::Began && withRock && e.involves(*run.hero())) {
        ++touches;
        if (!first) first = run.t.engine().frame();
      }
    });
    run.hero()->setPosition(c.x - 4, c.y - 14);
    ASSERT_TRUE(run.t.runUntil([&] { return !left; }, 90)) << c.tag;
    EXPECT_NEAR(static_cast<double>(run.t.engine().frame() - first), c.frames, 1) << c.tag;
    EXPECT_GE(touches, 1);
  }
}

// The lines drop wheel 21 and gears 23 and 24 in 100 ms; a new crossing repeats the drop.
TEST(Fase12, TheLinesDropTheirWheelsAndGears) {
  struct Case {
    float lineX, wheelX, fromY, toY;
  };
  for (const Case c :
       {Case{1520, 1593, -10, 100}, Case{1630, 1740, -50, 90}, Case{1770, 1840, -50, 90}}) {
    LevelRun run(kScene);
    run.t.frames(5);
    eng::DisplayObject* w = nullptr;
    for (auto* o : run.tagged("rodaEsp")) {
      if (o->x() == c.wheelX) w = o;
    }
    ASSERT_TRUE(w) << c.wheelX;
    EXPECT_EQ(w->y(), c.fromY);
    run.hero()->setPosition(c.lineX, 20);
    run.t.frames(2);
    run.hero()->setPosition(c.lineX - 30, 20);
    run.t.frames(5);
    EXPECT_EQ(w->y(), c.toY) << c.wheelX;
    EXPECT_FALSE(run.level()->ended());
  }
}

// The boat going past the end ends the run once, even for a hero held back on the goal floor
// against gate 2 (no key 2): otherwise nothing would ever end it.
TEST(Fase12, TheRunEndsOnceWhenTheBoatPassesTheEnd) {
  LevelRun run(kScene);
  run.t.frames(20);
  boat(run)->setX(2800);
  int frames = 0;
  while (run.level() && !run.level()->ended() && frames < 200) {
    run.hero()->setPosition(2330, 124);  // on the goal floor, against gate 2
    run.t.frames(1);
    ++frames;
  }
  ASSERT_TRUE(run.level()->ended());
  EXPECT_NEAR(boat(run)->x(), 2922, 2);
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.t.trace("scene").size(), 2u);
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  const auto lines = run.t.logLines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "colidiu"), 1);
}

}  // namespace
}  // namespace lumidor::test
