// The time-attack timer, and the best times on the map and the result screen.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <tuple>

#include "engine/display/Text.h"
#include "game/desktop/timeAttack/frameTime.h"
#include "game/screens/reloadScene.h"
#include "runsFixture.h"

namespace lumidor::test {
namespace {

// Checks times counted in frames: their text, the level's timer plate in play and in a pause, and
// the way a kept best run's time reaches the result screen and the map. Tests that need a best run
// win level 1 first and let a later game on the same folder read it. `result` and `level` give
// null when another kind of scene is current, which also tells a test that the play is over.
reloadScene* result(TestGame& t) { return dynamic_cast<reloadScene*>(t.engine().scenes.current()); }
LevelSkeleton* level(TestGame& t) {
  return dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
}

TEST(FrameTime, HundredthsComeFromTheFrameCount) {
  struct Case {
    std::uint64_t frames;
    const char* text;
  };
  // Thirty frames make a second and the hundredths are cut, not rounded: 2 frames are 0.0667 s and
  // read 06, 1799 are 59.967 s and read 59.96. Minutes run on past 60 with no hours.
  for (const Case& c : {Case{0, "0:00.00"}, Case{1, "0:00.03"}, Case{2, "0:00.06"},
                        Case{3, "0:00.10"}, Case{37, "0:01.23"}, Case{1799, "0:59.96"},
                        Case{1800, "1:00.00"}, Case{30 * 60 * 125, "125:00.00"}}) {
    EXPECT_EQ(frameTime(c.frames), c.text) << c.frames;
  }
  // The second count is taken from the first: 40 - 30 is 10 frames, a third of a second behind.
  // Equal counts carry no sign.
  EXPECT_EQ(frameDifference(40, 30), "+0:00.33");
  EXPECT_EQ(frameDifference(30, 45), "-0:00.50");
  EXPECT_EQ(frameDifference(30, 30), "0:00.00");
}

// Called before the game is made, so the setting is already in the folder when it boots.
void timerOn(const std::filesystem::path& data, const char* mode = "level") {
  writeText(data / "settings.json", std::string(R"({"timer":")") + mode + "\"}");
}

TEST(Timer, OffByDefault) {
  TempDir data;
  auto t = gameOn(data.path(), kLevel1, "fase1-win");
  t->frames(5);
  // Without this, a null plate could not be told from a missing level.
  ASSERT_NE(level(*t), nullptr);
  EXPECT_EQ(level(*t)->timerPlate(), nullptr);
}

TEST(Timer, StandsStillWhileTheLevelIsPaused) {
  TempDir data;
  timerOn(data.path());
  auto t = gameOn(data.path(), kLevel1);
  t->frames(20);
  ASSERT_NE(level(*t), nullptr);
  const TimerPlate* plate = level(*t)->timerPlate();
  ASSERT_NE(plate, nullptr);
  EXPECT_EQ(plate->frames(), t->game().runs.playFrames());
  EXPECT_EQ(plate->text(), frameTime(plate->frames()));
  const std::uint64_t before = plate->frames();
  t->key("escape");
  t->frames(30);
  EXPECT_EQ(plate->frames(), before);
  t->key("escape");
  t->frames(10);
  // Just the ten frames since the resume are added; the thirty spent paused never reach the clock.
  EXPECT_EQ(plate->frames(), before + 10);
}

TEST(Timer, TheLastTimeShownIsTheKeptRunsAndTheResultScreenSaysIt) {
  for (const char* mode : {"level", "world"}) {
    SCOPED_TRACE(mode);
    TempDir data;
    timerOn(data.path(), mode);
    auto t = std::make_unique<TestGame>(TestGameOptions{.dataDir = data.path()});
    std::string error;
    ASSERT_TRUE(t->engine().loadReplay(replayFile("fase1-win"), error)) << error;
    // What the timer shows when the goal's contact comes, after that frame's count.
    std::uint64_t shown = 0;
    // Each contact overwrites `shown`, so the last one in the level is what remains. Contacts
    // outside a level leave it alone.
    t->engine().events.addCollision([&](const eng::CollisionEvent&) {
      if (LevelSkeleton* l = level(*t); l && l->timerPlate()) shown = l->timerPlate()->frames();
    });
    t->boot(kLevel1);
    ASSERT_TRUE(t->runUntil([&] { return result(*t) != nullptr; }, 1500));
    const RunFile best = readRunFile(data / kBest1);
    ASSERT_TRUE(best.info.win);
    EXPECT_EQ(shown, best.info.time);
    ASSERT_TRUE(result(*t)->runTime.get());
    EXPECT_EQ(result(*t)->runTime->text(), "Time " + frameTime(best.info.time));
    EXPECT_EQ(result(*t)->bestTime.get(), nullptr);  // the first win races nothing
  }
}

// The kept best with its time moved by `delta` frames.
void shiftBest(const std::filesystem::path& data, long long delta) {
  std::string text = readText(data / kBest1);
  const std::regex line("# time: ([0-9]+)");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(text, m, line));
  // Signed, so that a negative delta works: 400 with -15 becomes 385.
  const long long time = std::stoll(m[1]) + delta;
  text = std::regex_replace(text, line, "# time: " + std::to_string(time),
                            std::regex_constants::format_first_only);
  writeText(data / kBest1, text);
}

TEST(Timer, TheResultScreenSetsTheRunAgainstTheBestGreenAheadRedBehind) {
  struct Case {
    long long shift;  // the best's time, moved
    const char* difference;
    eng::Color colour;
  };
  // A best made 30 frames slower puts this run one second ahead, so minus and green; one made 15
  // frames faster puts it half a second behind, so plus and red.
  for (const Case& c :
       {Case{30, "-0:01.00", {67, 199, 67, 255}}, Case{-15, "+0:00.50", {235, 64, 52, 255}}}) {
    SCOPED_TRACE(c.difference);
    TempDir data;
    // The comma operator plays the level to its end before the file is read. The game it returns
    // is gone once the statement ends, before shiftBest rewrites the file.
    const std::uint64_t time =
        readRunFile((playToResult(data.path(), kLevel1, "fase1-win"), data / kBest1)).info.time;
    shiftBest(data.path(), c.shift);
    auto t = playToResult(data.path(), kLevel1, "fase1-win");
    reloadScene* r = result(*t);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->bestTime.get() && r->timeDifference.get());
    EXPECT_EQ(r->runTime->text(), "Time " + frameTime(time));
    // Even when this run beats the best, the screen shows the best it raced, with its shifted
    // time.
    EXPECT_EQ(
        r->bestTime->text(),
        "Best " + frameTime(static_cast<std::uint64_t>(static_cast<long long>(time) + c.shift)));
    EXPECT_EQ(r->timeDifference->text(), c.difference);
    const eng::Color got = r->timeDifference->color;
    // Alpha is left out of the comparison.
    EXPECT_EQ(std::tie(got.r, got.g, got.b), std::tie(c.colour.r, c.colour.g, c.colour.b));
  }
}

TEST(Timer, TheMapNumbersItsOpenButtonsAndShowsEachWonLevelsBestTime) {
  TempDir data;
  // The returned game is dropped at once, so it is closed before the map's game opens the folder.
  playToResult(data.path(), kLevel1, "fase1-win");
  const RunFile best = readRunFile(data / kBest1);
  auto t = gameOn(data.path(), "mapaFases");
  auto* one = dynamic_cast<eng::Text*>(named(*t, "number.mundo01.fase1"));
  auto* two = dynamic_cast<eng::Text*>(named(*t, "number.mundo01.fase2"));
  // A missing object and one that is no Text both come out of the cast as null and stop the test
  // here.
  ASSERT_TRUE(one && two);
  EXPECT_EQ(one->text(), "1");
  // Winning level 1 has opened level 2, so it has a number though no best time.
  EXPECT_EQ(two->text(), "2");
  EXPECT_EQ(named(*t, "number.mundo01.fase3"), nullptr);  // locked
  auto* time = dynamic_cast<eng::Text*>(named(*t, "best.mundo01.fase1"));
  ASSERT_TRUE(time);
  EXPECT_EQ(time->text(), frameTime(best.info.time));
  EXPECT_EQ(named(*t, "best.mundo01.fase2"), nullptr);  // open, not won yet
}

}  // namespace
}  // namespace lumidor::test
