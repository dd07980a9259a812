// Every way out of a level stops its loops, and the retry key restarts a level at once.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "../mundo01/levelFixture.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"

namespace lumidor::test {
namespace {

/// Channels on which a loop of `file` plays now.
int loopsPlaying(TestGame& t, const std::string& file) {
  std::map<eng::Channel, std::string> last;  // the latest sound played on each channel
  for (const eng::AudioCall& c : t.engine().audio->log()) {
    if (c.op == "play") last[c.channel] = c.loops == -1 ? c.file : "";
  }
  int n = 0;
  for (const auto& [channel, playing] : last) {
    if (playing == file && t.engine().audio->isPlaying(channel)) ++n;
  }
  return n;
}

void runTo(TestGame& t, std::uint64_t frame) {
  while (t.engine().frame() < frame) t.frames(1);
}

TEST(SawStops, LeavingThroughThePauseOverlayStopsTheSawAndReEntryPlaysOneLoop) {
  TestGame t;
  t.write("level.json", R"([[1,1,1,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],)"
                        R"([0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]])");
  std::string error;
  ASSERT_TRUE(t.engine().loadReplay(replayFile("saw-stops"), error)) << error;
  t.boot("mundo01.fase3");
  runTo(t, 59);
  EXPECT_EQ(loopsPlaying(t, "sounds/saw.ogg"), 1);
  runTo(t, 67);
  ASSERT_EQ(t.sceneName(), "mapaFases");
  EXPECT_EQ(loopsPlaying(t, "sounds/saw.ogg"), 0);  // no buzz over the map
  EXPECT_EQ(t.game().sound.gearChannel, 0);
  runTo(t, 82);
  ASSERT_EQ(t.sceneName(), "mundo01.fase3");
  EXPECT_EQ(loopsPlaying(t, "sounds/saw.ogg"), 1);  // one copy, not two
  EXPECT_EQ(loopsPlaying(t, "sounds/theme.ogg"), 1);
}

TEST(RetryKey, RRestartsTheLevelAtOnceAsTheResultScreensRetryWould) {
  LevelRun run("mundo01.fase3", "retry-key");
  TestGame& t = run.t;
  t.write("serviceGoogleScore.json", "[120]");
  runTo(t, 59);
  EXPECT_EQ(t.game().displayInfo.getTime(), 1);
  runTo(t, 61);
  const auto scenes = t.trace("scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[1]["name"], "mundo01.fase3");
  EXPECT_EQ(scenes[1]["frame"], 60);
  EXPECT_TRUE(scenes[1]["record"].is_null());  // by name alone, as Retry goes
  // The defeat counts as the result screen would count it: the stored score handed in again.
  const auto board = t.trace("leaderboard");
  ASSERT_FALSE(board.empty());
  EXPECT_EQ(board.back()["request"], "setHighScore");
  EXPECT_EQ(board.back()["value"], 120);
  // One saw loop, one theme and one clock tick, as on a first entry.
  EXPECT_EQ(loopsPlaying(t, "sounds/saw.ogg"), 1);
  EXPECT_EQ(loopsPlaying(t, "sounds/theme.ogg"), 1);
  runTo(t, 90);
  EXPECT_EQ(t.game().displayInfo.getTime(), 1);
  EXPECT_EQ(t.trace("scene").size(), 2u);
}

TEST(RetryKey, CutsTheDefeatShortAndGivesControlBackWithinTenFrames) {
  // Walking right from the start the hero meets the saw; without a key the result screen
  // would follow half a second later.
  for (const char* input : {"r", "pad_y"}) {
    SCOPED_TRACE(input);
    LevelRun run("mundo01.fase3");
    TestGame& t = run.t;
    t.frames(40);  // the hero has landed
    t.key("right");
    ASSERT_TRUE(t.runUntil([&] { return run.level()->ended(); }, 120));
    const std::uint64_t death = t.engine().frame();
    t.key("right", eng::KeyPhase::Up);
    t.key(input);
    t.frames(1);
    t.key(input, eng::KeyPhase::Up);
    const auto scenes = t.trace("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], "mundo01.fase3");
    EXPECT_TRUE(scenes[1]["record"].is_null());
    // The new run answers the keys within ten frames of the death: the key holds the
    // direction control of the new level.
    ASSERT_NE(run.level(), nullptr);
    t.key("right");
    runTo(t, death + 10);
    EXPECT_EQ(run.level()->directionHeld(), true);
    EXPECT_GT(run.level()->step(), 0);
    EXPECT_EQ(t.trace("scene").size(), 2u);
  }
}

}  // namespace
}  // namespace lumidor::test
