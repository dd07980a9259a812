/*
 * Plays the first level through recorded inputs and direct placement of the hero, then checks what
 * the level leaves behind: saved files, sounds, record and result screen. A win must unlock the
 * next level and store a score based on the clock, while a fall must change neither file. Further
 * tests cover the locked gate, the back key and the theme's dependence on the sound flag.
 * Durations are counted in frames, at 30 to the second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/system/NativeAlert.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

TEST(Fase1, WinReplayTakesTheKeyAndReachesTheGoal) {
  LevelRun run("mundo01.fase1", "fase1-win");
  ASSERT_TRUE(run.level());
  eng::Image* gate = run.image("img/fase6/grade.png");
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->y(), 100);

  ASSERT_TRUE(run.runToResult(600));
  // The key: taken once, both sounds, the gate lifted.
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 1);
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);

  // Level 2 unlocked: row 1, column 2.
  const auto grid = nlohmann::json::parse(run.t.read("level.json"));
  EXPECT_EQ(grid[0][1], 1);
  // The level after the unlocked one stays closed, so a win opens one step and not the whole row.
  EXPECT_EQ(grid[0][2], 0);
  // 50 points minus the clock's seconds, from an empty score list.
  const int seconds = run.t.game().displayInfo.seconds;
  EXPECT_GT(seconds, 5);
  EXPECT_EQ(nlohmann::json::parse(run.t.read("serviceGoogleScore.json")),
            nlohmann::json::array({50 - seconds}));
  // The win marking reached the result screen.
  const auto scene = run.lastScene("reloadScene");
  EXPECT_EQ(scene["record"]["status"], "happy.png");
  EXPECT_EQ(scene["record"]["blockBtnNext"], false);
  ASSERT_TRUE(run.result());
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
  EXPECT_TRUE(run.result()->nextButton->hasTouchListener());
  EXPECT_EQ(run.played().back(), "sounds/victory.ogg");
  // Submitted by the goal sequence, then again by the result screen.
  int submits = 0;
  for (const auto& e : run.t.trace("leaderboard")) {
    // The default value lets trace entries without a "request" key be skipped, where plain
    // indexing would fail on them.
    if (e.value("request", "") == "setHighScore") {
      EXPECT_EQ(e["value"], 50 - seconds);
      ++submits;
    }
  }
  EXPECT_EQ(submits, 2);
}

TEST(Fase1, FallReplayLosesAndStopsTheClockAtOnce) {
  LevelRun run("mundo01.fase1", "fase1-fall");
  // Guards the front() call below, which needs a stash that is not empty.
  ASSERT_TRUE(run.t.game().timerStash.db.size() >= 1u);
  // The id is kept from the start of the level, so the same timer can be looked up in the engine
  // after the stash has been cancelled.
  const eng::TimerId clockTick = run.t.game().timerStash.db.front();
  ASSERT_TRUE(run.t.engine().timers.isActive(clockTick));

  ASSERT_TRUE(run.t.runUntil([&] { return run.level() && run.level()->ended(); }, 300));
  // The stash was cancelled before the defeat sequence added its hand-over.
  EXPECT_FALSE(run.t.engine().timers.isActive(clockTick));
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  EXPECT_EQ(run.level()->record()->blockBtnNext, true);
  // Frame and clock are both read at the moment of the fall, as the baseline for the delay and for
  // the clock standing still until the result screen.
  const std::uint64_t fell = run.t.engine().frame();
  const int seconds = run.t.game().displayInfo.seconds;

  ASSERT_TRUE(run.runToResult(60));
  EXPECT_EQ(run.t.engine().frame() - fell, 15u);  // 500 ms
  EXPECT_EQ(run.t.game().displayInfo.seconds, seconds);
  ASSERT_TRUE(run.result());
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_EQ(run.result()->nextButton->file(), "img/iconLargeBlockNext.png");
  EXPECT_FALSE(run.result()->nextButton->hasTouchListener());
  EXPECT_EQ(run.played().back(), "sounds/gameover.ogg");
  // Nothing unlocked, nothing scored.
  EXPECT_EQ(nlohmann::json::parse(run.t.read("level.json"))[0][1], 0);
  EXPECT_EQ(run.t.read("serviceGoogleScore.json"), "[]");
}

TEST(Fase1, TheGateKeepsTheHeroFromTheGoalUntilTheKeyIsTaken) {
  LevelRun run("mundo01.fase1");
  run.t.frames(2);
  run.hero()->setPosition(405, 120);  // on the goal floor, left of the gate
  run.press("right");
  run.t.frames(60);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase1");
  // From x 405, two seconds of pressing right must leave the hero short of 417.5.
  EXPECT_LT(run.hero()->x(), 421.5f - 4);
  EXPECT_FALSE(run.level()->ended());
}

TEST(Fase1, TheBackKeyOpensThePauseOverlayAndAsksToQuit) {
  LevelRun run("mundo01.fase1");
  run.t.key("back");
  run.t.frames(1);
  EXPECT_TRUE(run.t.game().displayInfo.overlayShown());
  EXPECT_TRUE(run.t.engine().alert.isShown());
  bool asked = false;
  for (const auto& e : run.t.trace("alert")) {
    // Searching the whole serialized entry finds the text whichever field holds it, and a hit is
    // kept through the later entries.
    asked = asked || e.dump().find("Wanted exit to the game ?") != std::string::npos;
  }
  EXPECT_TRUE(asked);
}

struct ThemeCase {
  const char* name;
  bool flagPauseAll;
  int themePlays;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ThemeCase; failures then show the case's name instead of raw bytes.
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }
class Fase1Theme : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(Fase1Theme, StartsTheThemeUnlessSoundWasSwitchedOff) {
  TestGame t;
  // Boots into another scene first, because the flag has to be set before the level is entered:
  // entry is where the theme starts.
  lumidor::boot(t.game(), "splash");
  t.game().sound.flagPauseAll = GetParam().flagPauseAll;
  t.gotoScene("mundo01.fase1");
  ASSERT_EQ(t.sceneName(), "mundo01.fase1");
  int plays = 0;
  for (const auto& c : t.engine().audio->log()) {
    // The comparison binds tighter than +=, so each log entry adds 1 or 0.
    plays += c.op == "play" && c.file == "sounds/theme.ogg";
  }
  EXPECT_EQ(plays, GetParam().themePlays);
  // The channel must be non-zero exactly when the theme was played.
  EXPECT_EQ(t.game().sound.themeChannel != 0, GetParam().themePlays == 1);
}

INSTANTIATE_TEST_SUITE_P(Flag, Fase1Theme,
                         ::testing::Values(ThemeCase{"soundOn", false, 1},
                                           ThemeCase{"soundSwitchedOff", true, 0}),
                         eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
