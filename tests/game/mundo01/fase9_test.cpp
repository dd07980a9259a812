#include <gtest/gtest.h>

#include <cmath>

#include "game/classes/Sound.h"
#include "game/mundo01/tags.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

TEST(Fase9, WinReplayTakesBothKeysAndReachesTheGoal) {
  LevelRun run("mundo01.fase9", "fase9-win");
  ASSERT_TRUE(run.runToResult(900));
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(9, 130));
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 2);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 2);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
}

// With only the first key the goal gate stays shut: the hero gets down beside the goal but is
// held off the sensor, and the run ends in a fall.
TEST(Fase9, KeysReplayCannotReachTheGoalWithTheFirstKeyAlone) {
  LevelRun run("mundo01.fase9", "fase9-keys");
  eng::Image* gate = run.image("img/fase6/grade.png");
  float nearest = 1000;
  bool besideTheGoal = false;
  while (run.level() && !run.level()->ended() && run.t.engine().frame() < 700) {
    run.t.frames(1);
    eng::DisplayObject* h = run.hero();
    if (!h) break;
    if (h->y() > 230 && h->y() < 247) {
      besideTheGoal = true;
      nearest = std::min(nearest, 252 - (h->x() + 5));
    }
  }
  EXPECT_TRUE(besideTheGoal);
  EXPECT_GT(nearest, 20);  // the gate's left side at 228.5 stopped it
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  EXPECT_EQ(gate->y(), 214);
  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
}

class Fase9Deaths : public ::testing::TestWithParam<DefeatCase> {};

TEST_P(Fase9Deaths, EachHazardKillsItsOwnWay) { expectDefeat("mundo01.fase9", GetParam(), 600); }

INSTANTIATE_TEST_SUITE_P(Hazards, Fase9Deaths,
                         ::testing::Values(DefeatCase{"fase9-gear", true, true},
                                           DefeatCase{"fase9-pendulum", true, true},
                                           DefeatCase{"fase9-fall", false, false}),
                         eng::test::PrintedName());

// Written every frame and pulled by nothing: after every step the pendulum gears stand exactly
// on their paths round the pivot.
TEST(Fase9, PendulumGearsStayOnTheirWrittenPaths) {
  LevelRun run("mundo01.fase9");
  EXPECT_EQ(run.t.engine().physics.jointCount(), 0);
  std::vector<eng::DisplayObject*> pendulum;
  for (eng::Image* g : run.images("img/fase5/engrenagem.png")) {
    if (std::hypot(g->x() - 310, g->y() - 120) < 51) pendulum.push_back(g);
  }
  ASSERT_EQ(pendulum.size(), 2u);
  for (int f = 1; f <= 200; ++f) {
    run.t.frames(1);
    const double u = 0.02 * (f - 1);
    const float ax = static_cast<float>(310 + 50 * std::cos(5 * u));
    const float ay = static_cast<float>(120 - 50 * std::sin(5 * u));
    const float bx = static_cast<float>(310 + 25 * std::cos(5 * u));
    const float by = static_cast<float>(120 + 40 * std::sin(5 * u));
    ASSERT_NEAR(pendulum[0]->x(), ax, 1e-3) << f;
    ASSERT_NEAR(pendulum[0]->y(), ay, 1e-3) << f;
    ASSERT_NEAR(pendulum[1]->x(), bx, 1e-3) << f;
    ASSERT_NEAR(pendulum[1]->y(), by, 1e-3) << f;
  }
}

TEST(Fase9, TheSecondKeyLiesAtRestOnTheTowerFloorFromTheStart) {
  LevelRun run("mundo01.fase9");
  eng::DisplayObject* key = run.tagged(tags::kKey2).at(0);
  for (int i = 0; i < 30; ++i) {
    run.t.frames(1);
    EXPECT_NEAR(key->y(), 68, 0.6);
    EXPECT_NEAR(key->x(), 440, 1e-3);
  }
}

TEST(Fase9, TheShutTowerDoorKeepsTheSecondKeyOutOfReach) {
  LevelRun run("mundo01.fase9");
  run.t.frames(40);
  run.hero()->setPosition(380, 100);  // on the bridge's right end
  run.t.frames(5);
  run.press("right");
  run.press("jump");
  run.release("jump");
  run.t.frames(25);  // up against the door's left side, level with the room
  EXPECT_LT(run.hero()->x(), 402.5f - 5 + 0.5f);
  EXPECT_LT(run.hero()->y(), 74);
  run.t.frames(35);  // and back down past the bridge's end
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 0);
}

}  // namespace
}  // namespace lumidor::test
