#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <gtest/gtest.h>

#include <cmath>

#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "game/classes/transitionManager.h"
#include "game/mundo01/tags.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

TEST(Fase8, WinReplayFetchesTheKeyFromTheFifthRockAndComesBackToTheGoal) {
  LevelRun run("mundo01.fase8", "fase8-win");
  ASSERT_TRUE(run.runToResult(900));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(8, 120));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
}

class Fase8Deaths : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(Fase8Deaths, EachHazardKillsItsOwnWay) { expectDefeat("mundo01.fase8", GetParam(), 300); }

INSTANTIATE_TEST_SUITE_P(Hazards, Fase8Deaths,
                         ::testing::Values(DefeatCase{"fase8-gear", true, true},
                                           DefeatCase{"fase8-fireball", false, false},
                                           DefeatCase{"fase8-water", false, false}),
                         eng::test::PrintedName());

class Fase8Level : public ::testing::Test {
 protected:
  Fase8Level() : run("mundo01.fase8") { run.t.frames(40); }  // on the start block
  eng::Image* gate() { return run.image("img/fase6/grade.png"); }
  void takeKey() {
    eng::DisplayObject* key = run.tagged(tags::kKey).at(0);
    run.hero()->setPosition(key->x(), key->y() - 12);
    ASSERT_TRUE(run.t.runUntil([&] { return run.playCount("sounds/getKey.ogg") == 1; }, 30));
  }
  LevelRun run;
};

TEST_F(Fase8Level, BeforeTheKeyTheGateStopsTheHeroShortOfTheGoal) {
  run.press("left");
  run.t.frames(40);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase8");
  EXPECT_NEAR(run.hero()->x(), 13.5f + 5, 1);  // against the gate's right side
}

TEST_F(Fase8Level, TheKeyLiftsTheGateWithItsBodyAndTheGoalOpens) {
  ASSERT_NO_FATAL_FAILURE(takeKey());
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  run.t.frames(61);  // 2000 ms
  EXPECT_NEAR(gate()->y(), 0, 0.01);
  run.hero()->setPosition(30, 100);  // back on the start block
  run.press("left");
  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
}

// The gate is the level's only tween: a gear or a fireball stops it, a fall in the water
// does not.
TEST_F(Fase8Level, AGearOrAFireballStopsTheRisingGateAndTheWaterDoesNot) {
  struct Case {
    const char* hazard;
    bool stops;
  };
  for (const Case& c :
       {Case{tags::kSpikedWheel, true}, Case{tags::kBallWater1, true}, Case{tags::kWater, false}}) {
    SCOPED_TRACE(c.hazard);
    LevelRun level("mundo01.fase8");
    level.t.frames(40);
    eng::DisplayObject* key = level.tagged(tags::kKey).at(0);
    level.hero()->setPosition(key->x(), key->y() - 12);
    ASSERT_TRUE(level.t.runUntil([&] { return level.playCount("sounds/getKey.ogg") == 1; }, 30));
    eng::DisplayObject* hazard = level.tagged(c.hazard).at(0);
    level.hero()->setPosition(hazard->x(), c.hazard == tags::kWater ? 240 : hazard->y());
    ASSERT_TRUE(level.t.runUntil([&] { return level.level()->ended(); }, 30));
    const float y = level.image("img/fase6/grade.png")->y();
    level.t.frames(5);
    EXPECT_EQ(level.image("img/fase6/grade.png")->y() == y, c.stops);
  }
}

// Every run that reaches the water floor ends there: the water hides the hero, so one lying
// still on the floor must not leave the run going.
TEST_F(Fase8Level, AHeroThatComesToRestOnTheWaterFloorHasFallen) {
  eng::DisplayObject* h = run.hero();
  h->setPosition(150, 270 - 5 - 0.2f);  // just above the floor, still
  h->body()->setLinearVelocity(0, 0);
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->ended(); }, 10));
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
}

TEST_F(Fase8Level, TheHeroCanStillJumpWhileItSinks) {
  run.press("jump");
  run.release("jump");
  run.t.frames(1);
  ASSERT_EQ(run.level()->jumpReady(), true);
  run.hero()->setPosition(160, 190);  // over the water between rocks 1 and 2
  run.hero()->body()->setLinearVelocity(0, 0);
  ASSERT_TRUE(run.t.runUntil([&] { return run.level()->jumpReady() == false; }, 10));
  EXPECT_GT(run.hero()->y(), 195);
  EXPECT_FALSE(run.level()->ended());
}

TEST_F(Fase8Level, ThePauseOverlayLeadsBackToTheMapWhileTheHeroIsInTheWater) {
  run.hero()->setPosition(100, 230);
  run.t.frames(1);
  DisplayInfo& info = run.t.game().displayInfo;
  const auto tapOn = [&](eng::DisplayObject& o) {
    const auto b = o.contentBounds();
    run.t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  };
  tapOn(*info.pauseButton.get());
  ASSERT_TRUE(info.overlayShown());
  run.t.frames(60);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase8");  // nothing moves while paused
  tapOn(*info.returnIcon.get());
  ASSERT_TRUE(run.t.runUntil([&] { return run.t.sceneName() == "mapaFases"; }, 30));
}

// A fireball is a sensor in the air and solid in the water: the sensor-on-sensor contacts
// with the water and the strips switch it, after the step, and it comes to rest on the water
// floor and leaps again.
TEST(Fase8, FireballsTurnSolidInTheWaterRestOnItsFloorAndPassAsSensorsAbove) {
  LevelRun run("mundo01.fase8");
  eng::DisplayObject* ball = run.tagged(tags::kBallWater1).at(0);
  ASSERT_TRUE(ball->body()->isSensor());
  int leaps = 0, restsOnFloor = 0;
  float lastVy = 0;
  for (int i = 0; i < 400; ++i) {
    run.t.frames(1);
    eng::Body& b = *ball->body();
    const float vy = b.linearVelocity().y;
    const bool sensor = b.isSensor();
    EXPECT_EQ(sensor, b.raw()->GetFixtureList()->IsSensor());  // applied, not only asked for
    if (ball->y() > 215) {                                     // in the water
      EXPECT_FALSE(sensor) << "frame " << i;
    }
    if (ball->y() < 140 && vy > 0) {  // over the strip, falling back
      EXPECT_TRUE(sensor) << "frame " << i;
    }
    if (std::fabs(ball->y() - 265) < 0.5f && std::fabs(vy) < 0.05f) ++restsOnFloor;
    if (vy < -350 && lastVy > -350) ++leaps;
    lastVy = vy;
  }
  EXPECT_GE(leaps, 4);
  EXPECT_GE(restsOnFloor, 3);
}

TEST(Fase8, GearsCircleTheirRocksTwoByTwoOppositeEachOther) {
  LevelRun run("mundo01.fase8");
  auto gears = run.images("img/fase5/engrenagem.png");
  ASSERT_EQ(gears.size(), 8u);
  run.t.frames(1);
  for (eng::Image* g : gears) EXPECT_NEAR(g->y(), 112, 1e-3);  // level with their centres
  for (int i = 0; i < 40; ++i) {
    run.t.frames(1);
    for (float cx : {102.f, 180.f, 255.f, 340.f}) {
      std::vector<eng::Image*> couple;
      for (eng::Image* g : gears) {
        if (std::hypot(g->x() - cx, g->y() - 112) < 31) couple.push_back(g);
      }
      ASSERT_EQ(couple.size(), 2u) << cx;
      EXPECT_NEAR(std::hypot(couple[0]->x() - cx, couple[0]->y() - 112), 30, 1e-3);
      EXPECT_NEAR(couple[0]->x() + couple[1]->x(), 2 * cx, 1e-3);  // opposite each other
      EXPECT_NEAR(couple[0]->y() + couple[1]->y(), 2 * 112, 1e-3);
    }
  }
  // Clockwise on screen: the gear that started on the right has gone down.
  EXPECT_GT(gears[0]->y(), 112);
}

}  // namespace
}  // namespace lumidor::test
