#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/system/Banner.h"
#include "game/classes/Sound.h"
#include "game/classes/transitionManager.h"
#include "game/mundo01/tags.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

constexpr float kStanding = 0.05f;  // points a second: the hero stands on something

// The three cage bars: the only untagged static boxes of 1 point across.
int bars(LevelRun& run) {
  return static_cast<int>(run.where([](eng::DisplayObject& o) {
                               return o.body() && o.myName.empty() &&
                                      (o.width() == 1 || o.height() == 1) &&
                                      o.width() + o.height() < 100;
                             })
                              .size());
}

TEST(Fase6, WinReplayTakesTheKeyAndReachesTheCagedFlag) {
  LevelRun run("mundo01.fase6", "fase6-win");
  ASSERT_TRUE(run.runToResult(1300));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(6, 100));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
}

// The climb from the corner step through the gap onto the top shelf is 50 points against a
// jump of about 54: the winning replay makes it in one jump, from standing to standing.
TEST(Fase6, WinReplayClimbsFromTheCornerStepOntoTheTopShelfInOneJump) {
  LevelRun run("mundo01.fase6", "fase6-win");
  bool onStep = false;
  float apexBottom = 1e9f;
  int jumpsFromStep = 0;
  for (int i = 0; i < 520; ++i) {
    run.t.frames(1);
    eng::DisplayObject* h = run.hero();
    ASSERT_TRUE(h);
    const float bottom = h->y() + 5;
    const bool standing = std::fabs(h->body()->linearVelocity().y) < kStanding;
    if (standing && h->x() < 10 && std::fabs(bottom - 90) < 1) {
      onStep = true;
      jumpsFromStep = run.playCount("sounds/jump.ogg");
    }
    if (onStep) apexBottom = std::min(apexBottom, bottom);
    if (onStep && standing && std::fabs(bottom - 40) < 1 && h->x() > 30) {
      EXPECT_EQ(run.playCount("sounds/jump.ogg"), jumpsFromStep + 1);
      EXPECT_LT(apexBottom, 40);  // over the shelf's edge...
      EXPECT_GT(apexBottom, 30);  // ...with less than 10 points to spare
      return;
    }
  }
  FAIL() << "the hero never stood on the corner step and then on the top shelf";
}

struct DeathCase {
  const char* name;
  const char* replay;
  bool sound, debris, registryCleared;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class Fase6Deaths : public ::testing::TestWithParam<DeathCase> {};

TEST_P(Fase6Deaths, EachHazardKillsItsOwnWay) {
  const DeathCase& c = GetParam();
  LevelRun run("mundo01.fase6", c.replay);
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 600));
  eng::Image* crusher = run.images("img/rodaEspinho.png").at(0);
  run.t.frames(1);  // the crush sound and debris come with the contact
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), c.sound ? 1 : 0);
  EXPECT_EQ(run.debris() != nullptr, c.debris);
  EXPECT_EQ(run.t.game().tm.goingOn == 0, c.registryCleared);
  const float y = crusher->y();
  run.t.frames(10);
  EXPECT_EQ(crusher->y() == y, c.registryCleared || y == 223);
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_FALSE(run.result()->nextButton->hasTouchListener());
}

INSTANTIATE_TEST_SUITE_P(Hazards, Fase6Deaths,
                         ::testing::Values(DeathCase{"crusher", "fase6-crusher", true, true, true},
                                           DeathCase{"wheel", "fase6-wheel", true, true, true},
                                           DeathCase{"fireball", "fase6-fireball", true, false,
                                                     false},
                                           DeathCase{"fall", "fase6-fall", false, false, true}),
                         eng::test::PrintedName());

class Fase6Cage : public ::testing::Test {
 protected:
  Fase6Cage() : run("mundo01.fase6") { run.t.frames(40); }  // key and flag have settled
  void takeKey() {
    eng::DisplayObject* key = run.tagged(tags::kKey).at(0);
    run.hero()->setPosition(key->x() - 12, key->y());
    ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 30));
  }
  LevelRun run;
};

TEST_F(Fase6Cage, TheKeyAndTheFlagRestOnTheirFloors) {
  EXPECT_NEAR(run.tagged(tags::kKey).at(0)->y(), 40 - 8, 1);      // top shelf, 16 high
  EXPECT_NEAR(run.tagged(tags::kGoal).at(0)->y(), 240 - 8.5, 1);  // cage floor, 17 high
}

TEST_F(Fase6Cage, WithoutTheKeyTheTopBarHoldsTheHeroOutOfTheCage) {
  run.hero()->setPosition(423, 170);  // above the cage, right of the divider
  run.t.frames(40);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase6");
  EXPECT_NEAR(run.hero()->y(), 184 - 5, 1);  // standing on the top bar
}

TEST_F(Fase6Cage, TheKeyRemovesTheBarsAtOnceWhileTheGatePictureSlidesUp) {
  eng::Image* gate = run.image("img/fase6/grade.png");
  ASSERT_EQ(bars(run), 3);
  ASSERT_NO_FATAL_FAILURE(takeKey());
  EXPECT_EQ(bars(run), 0);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(gate->y(), 210);
  run.t.frames(15);  // the 500 ms delay
  EXPECT_EQ(gate->y(), 210);
  run.t.frames(61);
  EXPECT_NEAR(gate->y(), 90, 0.01);
  // And the open cage lets the hero down onto the flag.
  run.hero()->setPosition(412, 170);
  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
}

// Level 6 turns the skeleton's order round: the key sound and the key's removal, then the gate.
TEST_F(Fase6Cage, TheKeySoundPlaysBeforeTheGateSound) {
  ASSERT_NO_FATAL_FAILURE(takeKey());
  const std::vector<std::string> played = run.played();
  const auto key = std::find(played.begin(), played.end(), "sounds/getKey.ogg");
  const auto gate = std::find(played.begin(), played.end(), "sounds/openGrad.ogg");
  ASSERT_NE(gate, played.end());
  EXPECT_LT(key, gate);
  EXPECT_TRUE(run.tagged(tags::kKey).empty());
}

TEST_F(Fase6Cage, AFallRightOfTheCageEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(takeKey());
  run.hero()->setPosition(440, 230);  // on the cage floor, right of the flag
  run.press("right");
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 120));
  EXPECT_GT(run.hero()->x(), 445);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  EXPECT_EQ(run.t.game().tm.goingOn, 0);  // the fall clears the registry
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
}

TEST(Fase6, TheWaterIsAContactThatLetsTheHeroJumpAgain) {
  LevelRun run("mundo01.fase6");
  run.t.frames(20);
  run.hero()->setPosition(470, 285);         // right of the cage, just above the water
  EXPECT_FALSE(run.t.game().ads.isShown());  // no banner in this level
  run.press("jump");                         // its landing armed the jump: used up here
  run.release("jump");
  run.t.frames(1);
  ASSERT_EQ(run.level()->jumpReady(), true);
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->jumpReady() == false; }, 60));
  EXPECT_GT(run.hero()->y(), 290);  // in the water, not on anything
  EXPECT_FALSE(run.level()->ended());
}

// Each fireball leaps from its start, then again each time it has come to rest on the catcher
// floor below the screen, never in mid-air.
TEST(Fase6, FireballsLeapAgainOnlyFromRestOnTheCatcherFloor) {
  LevelRun run("mundo01.fase6");
  auto balls = run.tagged(tags::kFire);
  ASSERT_EQ(balls.size(), 2u);
  int leaps[2] = {0, 0};
  float lastVy[2] = {0, 0};
  for (int i = 0; i < 600; ++i) {
    run.t.frames(1);
    for (std::size_t b = 0; b < 2; ++b) {
      const float vy = balls[b]->body()->linearVelocity().y;
      if (vy < -300 && lastVy[b] > -300) {  // a leap starts at -350 or -310
        ++leaps[b];
        if (leaps[b] > 1) {
          EXPECT_GT(balls[b]->y(), 340) << "ball " << b << " frame " << i;
        }
      }
      lastVy[b] = vy;
    }
  }
  EXPECT_GE(leaps[0], 3);
  EXPECT_GE(leaps[1], 3);
}

}  // namespace
}  // namespace lumidor::test
