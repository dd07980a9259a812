// The whole-world run: from the map's button through every level to the end of the world, its
// splits and its best run kept in runs/.
#include "game/desktop/timeAttack/WorldRun.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/system/NativeAlert.h"
#include "game/desktop/runs/worldRunFile.h"
#include "game/desktop/timeAttack/TimerPlate.h"
#include "runsFixture.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

// Relative to the data directory. The file name carries the id of the world, so every route here
// whose world is "mundo01" reads and writes this one file.
constexpr const char* kBestWorld = "runs/best-world-mundo01.json";

// Null when the current scene is not a level, such as the map, so the tests assert on the result
// before they use it.
LevelSkeleton* level(TestGame& t) {
  return dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
}

// A record that fails to parse marks the test as failed but does not stop it: the caller gets
// whatever the parser left in r.
WorldRecord readWorld(const fs::path& file) {
  WorldRecord r;
  std::string error;
  EXPECT_TRUE(parseWorldRecord(readText(file), r, error)) << error;
  return r;
}

// The levels in the order the run plays them: 13 numbered ones, then the second part of level 13,
// 14 in all. "mundo01.fase14" is left out because reaching it ends the run, so it has no split.
std::vector<std::string> worldLevels() {
  std::vector<std::string> levels;
  for (int n = 1; n <= 13; ++n) levels.push_back("mundo01.fase" + std::to_string(n));
  levels.push_back("mundo01.fase13_2");
  return levels;
}

// The replay plays the whole world in an empty data directory, so there is no earlier best: this
// run must become the best, and each best segment must equal its own split.
TEST(WorldRun, TheCommittedRunGoesFromTheMapToTheEndOfTheWorld) {
  TempDir data;
  auto t = gameOn(data.path(), "mapaFases", "world1-run");
  ASSERT_TRUE(t->runUntil([&] { return t->sceneName() == "mundo01.fase14"; }, 10000));
  EXPECT_FALSE(t->game().worldRun.active());
  const WorldRecord best = readWorld(data / kBestWorld);
  ASSERT_EQ(best.splits.size(), worldLevels().size());
  for (std::size_t i = 0; i < best.splits.size(); ++i) {
    const WorldSplit& s = best.splits[i];
    EXPECT_EQ(s.scene, worldLevels()[i]);
    // Each level won at its first try: its split is that win's time, as its best run keeps it.
    EXPECT_EQ(s.time, readRunFile(data / ("runs/" + Runs::bestName(s.scene))).info.time) << s.scene;
    // With a single run behind it, a level's best segment can only be the time of that run.
    EXPECT_EQ(best.bestSegments[i], s.time);
  }
  const auto finished = t->trace("worldRun").back();
  EXPECT_EQ(finished["time"], best.time());
  EXPECT_EQ(finished["newBest"], true);
  // The end of the world shows the run's time and the sum of best segments.
  ASSERT_NE(named(*t, "worldTime"), nullptr);
  EXPECT_NE(named(*t, "sumOfBest"), nullptr);
}

// A run driven by hand: the route's levels are scenes of nothing, each "won" in `times`.
struct HandRun {
  TestGame t;
  // Levels 1 and 2 are the run; "mundo01.fase3" is its end and is never played, and the map is the
  // scene a run is left for.
  WorldRoute route{"mundo01", "mundo01.fase", "mundo01.fase3", "mapaFases"};
  HandRun() {
    // The scenes must be registered before boot, which already enters one of them.
    for (const char* name : {"mundo01.fase1", "mundo01.fase2", "mundo01.fase3", "mapaFases"})
      t.registerScene(name, [](eng::Group&, eng::Group&) {});
    t.boot("mapaFases");
  }
  // Plays one whole run and returns its result. The route has two levels, so `times` needs two
  // entries, each at least 7: the defeat's 7 frames are taken off an unsigned number, which would
  // wrap below that. For 100, the defeat gives 7 and the win 93, and the split must come out as
  // 100.
  WorldRun::Result run(const std::vector<std::uint64_t>& times) {
    WorldRun& w = t.game().worldRun;
    EXPECT_TRUE(w.start(route));
    t.frames(1);
    for (std::size_t i = 0; i < times.size(); ++i) {
      const std::string scene = "mundo01.fase" + std::to_string(i + 1);
      w.levelEnded(scene, 7, false);  // a defeat first: its frames count too
      w.levelEnded(scene, times[i] - 7, true);
      // The split's level is left only after its win is reported. After the last time the next
      // scene is the route's end, which completes the run.
      t.gotoScene(i + 1 < times.size() ? "mundo01.fase" + std::to_string(i + 2) : route.end);
    }
    auto r = w.takeResult();
    // EXPECT rather than ASSERT, because an ASSERT needs a function that returns void.
    EXPECT_TRUE(r.has_value());
    return r.value_or(WorldRun::Result{});
  }
};

// Four runs on one game, each raced against the best that the ones before it left in the file. The
// deltas compare the running totals at each split, not the single levels.
TEST(WorldRun, TheBestIsKeptAndReplacedOnlyByAFasterRun) {
  HandRun h;
  // First run: nothing to race; kept.
  WorldRun::Result r = h.run({100, 200});
  EXPECT_TRUE(r.newBest);
  EXPECT_FALSE(r.best);
  EXPECT_EQ(readWorld(h.t.file(kBestWorld)).time(), 300u);

  // Slower overall, faster on level 2: the best run stays, its level-2 segment improves.
  r = h.run({150, 180});
  EXPECT_FALSE(r.newBest);
  EXPECT_EQ(r.best, 300u);
  EXPECT_EQ(r.rows[0].delta, 50);  // behind at split 1
  // 150 + 180 = 330 against 300. The level itself was 20 faster, but the delta keeps the 50 lost
  // on level 1.
  EXPECT_EQ(r.rows[1].delta, 30);
  EXPECT_FALSE(r.rows[0].bestSegment);
  EXPECT_TRUE(r.rows[1].bestSegment);
  // 100 from the first run plus 180 from this one, a sum that no single run has reached.
  EXPECT_EQ(r.sumOfBest, 280u);
  WorldRecord kept = readWorld(h.t.file(kBestWorld));
  EXPECT_EQ(kept.time(), 300u);
  // The split stays at 200 while the segment goes to 180: the best run and the best segments are
  // kept apart, in the same file.
  EXPECT_EQ(kept.splits[1].time, 200u);
  EXPECT_EQ(kept.bestSegments, (std::vector<std::uint64_t>{100, 180}));

  // As fast is not faster.
  r = h.run({100, 200});
  EXPECT_FALSE(r.newBest);
  EXPECT_EQ(r.rows[1].delta, 0);

  // Faster: replaces it, the best segments kept across.
  r = h.run({90, 205});
  EXPECT_TRUE(r.newBest);
  EXPECT_EQ(r.rows[0].delta, -10);  // ahead
  // 90 + 205 = 295 against 300: ahead overall although level 2 was 5 slower than in the best run.
  EXPECT_EQ(r.rows[1].delta, -5);
  kept = readWorld(h.t.file(kBestWorld));
  EXPECT_EQ(kept.time(), 295u);
  // The new best run's own level 2 took 205, so the 180 of the second run stays as that segment.
  EXPECT_EQ(kept.bestSegments, (std::vector<std::uint64_t>{90, 180}));
  EXPECT_EQ(r.sumOfBest, 270u);
}

// Going on to the next level keeps the run active, while the map ends it. After that neither a win
// nor the route's end scene may produce a result or a file.
TEST(WorldRun, ARunLeftForAnotherSceneKeepsNothing) {
  HandRun h;
  WorldRun& w = h.t.game().worldRun;
  ASSERT_TRUE(w.start(h.route));
  h.t.frames(1);
  w.levelEnded("mundo01.fase1", 50, true);
  h.t.gotoScene("mundo01.fase2");
  EXPECT_TRUE(w.active());
  h.t.gotoScene("mapaFases");
  EXPECT_FALSE(w.active());
  w.levelEnded("mundo01.fase2", 50, true);
  h.t.gotoScene("mundo01.fase3");
  EXPECT_FALSE(w.takeResult());
  EXPECT_FALSE(h.t.exists(kBestWorld));
}

TEST(WorldRun, EscapeAsksFirstThenLeavesForTheMap) {
  TempDir data;
  auto t = gameOn(data.path(), "mapaFases");
  // Keys reach the button: down to the arrows' row, then right.
  const eng::DisplayObject* button = named(*t, "worldRun");
  ASSERT_NE(button, nullptr);
  // Keys stop being sent once the button has the focus, so a layout that needs fewer presses does
  // not carry the focus past it.
  for (const char* k : {"down", "down", "down", "right", "right", "right"}) {
    if (t->engine().input.focused() != button) t->pressKey(k);
  }
  ASSERT_EQ(t->engine().input.focused(), button);
  t->pressKey("enter");
  t->frames(2);
  ASSERT_EQ(t->sceneName(), "mundo01.fase1");
  ASSERT_TRUE(t->game().worldRun.active());
  t->frames(20);
  const std::uint64_t before = t->game().runs.playFrames();
  t->pressKey("escape");
  ASSERT_TRUE(t->engine().alert.isShown());
  EXPECT_EQ(t->trace("alert").back()["message"], "Leave the world run?");
  t->frames(30);
  EXPECT_EQ(t->game().runs.playFrames(), before);  // the level waits for the answer
  t->pressKey("enter");                            // the focus starts on Stay
  t->frames(10);
  EXPECT_FALSE(t->engine().alert.isShown());
  EXPECT_GT(t->game().runs.playFrames(), before);
  EXPECT_TRUE(t->game().worldRun.active());
  t->pressKey("escape");
  ASSERT_TRUE(t->engine().alert.isShown());
  // The first button leaves the run, the counterpart of the focused Stay that Enter chose above.
  t->engine().alert.choose(0);
  t->frames(2);
  EXPECT_EQ(t->sceneName(), "mapaFases");
  EXPECT_FALSE(t->game().worldRun.active());
  EXPECT_FALSE(fs::exists(data / kBestWorld));
}

// The clock of the run is the sum of its finished tries, and the plate adds the frames of the try
// being played.
TEST(WorldRun, ADefeatRetriesAtOnceAndItsTimeCountsOnTheWorldTimer) {
  TempDir data;
  // Written before the game is created, so that it boots with the world timer chosen.
  writeText(data / "settings.json", R"({"timer":"world"})");
  // The run starts at the end of frame 11; level 1's fall replay shifted to it.
  std::string replay = "10 tap 405 285\n";
  std::string error;
  std::vector<eng::ReplayStep> steps;
  for (const std::string& line : {std::string("fase1-fall")}) {
    std::istringstream in(readText(replayFile(line)));
    // Drops comments and blank lines, then moves each step's frame on by 11 and keeps the rest of
    // the line: "5 tap 1 2" would become "16 tap 1 2".
    for (std::string l; std::getline(in, l);) {
      l = l.substr(0, l.find('#'));
      if (l.find_first_not_of(" \t") == std::string::npos) continue;
      const std::size_t space = l.find(' ');
      replay += std::to_string(std::stoi(l.substr(0, space)) + 11) + l.substr(space) + "\n";
    }
  }
  writeText(data / "fall.replay", replay);
  // Built by hand, because the replay has to be loaded before the boot for its frames to count
  // from the start.
  auto t = std::make_unique<TestGame>(TestGameOptions{.dataDir = data.path()});
  ASSERT_TRUE(t->engine().loadReplay(data / "fall.replay", error)) << error;
  t->boot("mapaFases");
  ASSERT_TRUE(t->runUntil([&] { return t->sceneName() == "reloadScene"; }, 900));
  t->frames(1);
  // Straight back into the level, the run going on with the try's frames on its clock.
  EXPECT_EQ(t->sceneName(), "mundo01.fase1");
  WorldRun& w = t->game().worldRun;
  ASSERT_TRUE(w.active());
  const std::uint64_t tried = readRunFile(data / "runs/run-000001.replay").info.time;
  EXPECT_GT(tried, 0u);
  // One try has ended and the new one has only begun, so the elapsed time is exactly that of the
  // recorded try.
  EXPECT_EQ(w.elapsed(), tried);
  t->frames(10);
  ASSERT_NE(level(*t), nullptr);
  ASSERT_NE(level(*t)->timerPlate(), nullptr);
  EXPECT_EQ(level(*t)->timerPlate()->frames(), tried + t->game().runs.playFrames());
}

// The copied data holds a checkpoint in level 13. The same game enters the level twice, first
// outside a run and then within one, so the run is the only difference between the two visits.
TEST(WorldRun, LevelThirteenStartsFromItsStartWhateverTheCheckpoint) {
  TempDir data;
  fs::copy(fs::path(LUMIDOR_TEST_DIR) / "replays" / "data" / "checkpoint13", data.path(),
           fs::copy_options::recursive);
  auto t = gameOn(data.path(), "mapaFases");
  const WorldRoute route{"mundo01", "mundo01.fase", "mundo01.fase14", "mapaFases"};
  for (const bool inRun : {false, true}) {
    if (inRun) {
      ASSERT_TRUE(t->game().worldRun.start(route));
    }
    t->gotoScene("mundo01.fase13");
    ASSERT_NE(level(*t), nullptr);
    ASSERT_NE(level(*t)->hero(), nullptr);
    // Beside the exit while the checkpoint holds, at the start in a world run.
    EXPECT_EQ(level(*t)->hero()->x() > 400, !inRun) << inRun;
  }
}

// A data directory without any progress is enough for world 1, whose first level is open from the
// beginning.
TEST(WorldRun, TheMapOffersItOnceTheWorldsFirstLevelIsOpen) {
  TempDir data;
  auto t = gameOn(data.path(), "mapaFases");
  EXPECT_NE(named(*t, "worldRun"), nullptr);
  // World 2 has no level open here.
  t->gotoScene("mapaFases2");
  EXPECT_EQ(named(*t, "worldRun"), nullptr);
}

// One damaged file: its raw text, and the beginning of the reason that the log line must give for
// it. The name also becomes the name of the test.
struct DamagedWorld {
  std::string name;
  std::string text;
  std::string why;
};
// Without this, gtest would print a failing case as a dump of its bytes.
void PrintTo(const DamagedWorld& c, std::ostream* os) { *os << c.name; }

class DamagedBestWorld : public ::testing::TestWithParam<DamagedWorld> {};

// The map is opened on a data directory with a real win and a damaged best run. The file must be
// renamed with its text untouched, reported once, and every other file must stay as it was.
TEST_P(DamagedBestWorld, IsMovedAsideWithOneLineAndNothingElseIsLost) {
  const DamagedWorld& c = GetParam();
  TempDir data;
  // A real win first, so that there are other files that could get lost.
  playToResult(data.path(), kLevel1, "fase1-win");
  writeText(data / kBestWorld, c.text);
  // Taken with the damaged file already in place. That is why its old name is erased from the
  // expected files below, and its new name from the files found.
  const auto before = snapshot(data.path());
  auto map = gameOn(data.path(), "mapaFases");
  int lines = 0;
  for (const std::string& line : map->logLines()) {
    if (line.find("runs:") == std::string::npos) continue;
    ++lines;
    EXPECT_NE(line.find("best-world-mundo01.json is damaged (" + c.why), std::string::npos) << line;
    EXPECT_NE(line.find("moved to best-world-mundo01.json.corrupt"), std::string::npos) << line;
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(named(*map, "best.worldRun"), nullptr);
  auto after = snapshot(data.path());
  EXPECT_EQ(after["runs/best-world-mundo01.json.corrupt"], c.text);
  after.erase("runs/best-world-mundo01.json.corrupt");
  auto expected = before;
  expected.erase(kBestWorld);
  EXPECT_EQ(after, expected);
}

// Apart from the garbage, each text is valid JSON that breaks one rule: a total of 5 for a split
// of 9, a best segment of 10 slower than its split of 9, a scene name that is a path, and a record
// sound in itself but stored under another world's file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBestWorld,
    ::testing::Values(
        DamagedWorld{"garbage", "\x01 not json", "not a JSON object"},
        DamagedWorld{
            "notTheSum",
            R"({"world":"mundo01","time":5,"splits":[{"scene":"mundo01.fase1","time":9}],"bestSegments":[9]})",
            "its time is not the sum"},
        DamagedWorld{
            "segmentSlower",
            R"({"world":"mundo01","time":9,"splits":[{"scene":"mundo01.fase1","time":9}],"bestSegments":[10]})",
            "bad best segment 1"},
        DamagedWorld{
            "badScene",
            R"({"world":"mundo01","time":9,"splits":[{"scene":"../x","time":9}],"bestSegments":[9]})",
            "bad split 1"},
        DamagedWorld{
            "otherWorld",
            R"({"world":"mundo02","time":9,"splits":[{"scene":"mundo02.fase1","time":9}],"bestSegments":[9]})",
            "it is the run of another world"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace lumidor::test
