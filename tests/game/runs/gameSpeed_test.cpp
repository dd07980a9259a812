// The game speed assist only paces the frames: a slowed play is the same play, frame for frame,
// and its kept run and result screen only say how fast it went.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "engine/system/Trace.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsApplier.h"
#include "game/screens/reloadScene.h"
#include "runsFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

struct SpeedCase {
  std::string name;
  std::optional<int> saved;    ///< "gameSpeed" in settings.json before the game starts
  std::optional<int> midPlay;  ///< set from the settings 100 frames into the play
  int played;                  ///< what the kept run and the result screen say
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class KeptSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(KeptSpeed, TheRunSaysTheSlowestSpeedAndCountsTheSameFrames) {
  const SpeedCase& c = GetParam();
  TempDir full, data;
  playToResult(full.path(), kLevel1, "fase1-win");
  const RunFile fullRun = readRunFile(full / kBest1);

  if (c.saved) writeText(data / kSettingsFile, R"({"gameSpeed":)" + std::to_string(*c.saved) + "}");
  auto t = gameOn(data.path(), kLevel1, "fase1-win");
  if (c.midPlay) {
    t->frames(100);
    t->game().settings.setGameSpeed(*c.midPlay);
    t->game().settingsApplier.change();
  }
  ASSERT_TRUE(t->runUntil([&] { return t->sceneName() == "reloadScene"; }, 1500));

  const RunFile run = readRunFile(data / kBest1);
  EXPECT_EQ(run.info.speed, c.played);
  EXPECT_NE(readText(data / kBest1).find("# speed: " + std::to_string(c.played) + "\n"),
            std::string::npos);
  // The same play: its frames of play, inputs and ghost are those of full speed.
  EXPECT_EQ(run.info.time, fullRun.info.time);
  EXPECT_EQ(run.steps.size(), fullRun.steps.size());
  EXPECT_EQ(run.ghost.size(), fullRun.ghost.size());

  auto* result = dynamic_cast<reloadScene*>(t->engine().scenes.current());
  ASSERT_NE(result, nullptr);
  eng::Text* note = result->speedNote.get();
  if (c.played == 100) {
    EXPECT_EQ(note, nullptr);
  } else {
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(), "played at " + std::to_string(c.played) + " % speed");
    EXPECT_LE(note->contentBounds().xMax, Game::_W);  // in the corner, on the screen
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, KeptSpeed,
                         ::testing::Values(SpeedCase{"fullByDefault", std::nullopt, std::nullopt,
                                                     100},
                                           SpeedCase{"halfFromTheFile", 50, std::nullopt, 50},
                                           SpeedCase{"slowedDuringThePlay", 90, 60, 60},
                                           SpeedCase{"fasterLaterKeepsTheSlowest", 70, 100, 70}),
                         eng::test::PrintedName());

// A watched run's result screen tells the speed its player had, not the watcher's.
TEST(KeptSpeed, AWatchedRunTellsTheSpeedItWasPlayedAt) {
  TempDir data;
  writeText(data / kSettingsFile, R"({"gameSpeed":60})");
  playToResult(data.path(), kLevel1, "fase1-win");
  writeText(data / kSettingsFile, R"({"gameSpeed":100})");
  auto t = gameOn(data.path(), "mapaFases");
  ASSERT_TRUE(t->game().runs.watch(kLevel1));
  ASSERT_TRUE(t->runUntil([&] { return t->sceneName() == "reloadScene"; }, 1500));
  auto* result = dynamic_cast<reloadScene*>(t->engine().scenes.current());
  ASSERT_NE(result, nullptr);
  ASSERT_TRUE(result->watched());
  ASSERT_NE(result->speedNote.get(), nullptr);
  EXPECT_EQ(result->speedNote->text(), "played at 60 % speed");
}

TEST(KeptSpeed, ARunFileWithABadSpeedIsRefusedAndOneWithoutIsFullSpeed) {
  const std::string head = "# scene: mundo01.fase1\n# expect: win\n# version: 1\n# time: 9\n";
  RunFile run;
  std::string error;
  ASSERT_TRUE(parseRun(head, run, error)) << error;
  EXPECT_EQ(run.info.speed, 100);
  ASSERT_TRUE(parseRun(head + "# speed: 50\n", run, error)) << error;
  EXPECT_EQ(run.info.speed, 50);
  for (const char* bad : {"0", "101", "-5", "fast", "50.5"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseRun(head + "# speed: " + bad + "\n", run, error));
    EXPECT_NE(error.find("bad speed"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace lumidor::test
