// Kept runs: the fastest win of a level as its best run, the last twenty of any kind, and a
// damaged run file moved aside with one line.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "runsFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kKeptSeed = 77;  // tells the kept best run from a new one

/// The text of a real winning run of level 1 with its time set to `time` (and stale).
std::string bestWithTime(const std::string& won, std::uint64_t time, bool stale) {
  std::string text =
      std::regex_replace(won, std::regex("# time: [0-9]+"), "# time: " + std::to_string(time));
  text = std::regex_replace(text, std::regex("# seed: [0-9]+"),
                            "# seed: " + std::to_string(kKeptSeed));
  return stale ? "# stale: yes\n" + text : text;
}

struct BestCase {
  std::string name;
  /// The best run's time before the win, less the win's own time; none: no best run.
  std::optional<int> kept;
  bool stale = false;
  std::string play = "fase1-win";
  bool replaced = true;
};
void PrintTo(const BestCase& c, std::ostream* os) { *os << c.name; }

class BestRun : public ::testing::TestWithParam<BestCase> {};

TEST_P(BestRun, IsReplacedOnlyByAFasterWin) {
  const BestCase& c = GetParam();
  TempDir first, data;
  playToResult(first.path(), kLevel1, "fase1-win");
  const std::string won = readText(first / kBest1);
  const std::uint64_t wonTime = readRunFile(first / kBest1).info.time;
  ASSERT_GT(wonTime, 400u);
  fs::create_directories(data / "runs");
  const std::uint64_t keptTime = wonTime + c.kept.value_or(0);
  if (c.kept) writeText(data / kBest1, bestWithTime(won, keptTime, c.stale));

  auto t = playToResult(data.path(), kLevel1, c.play);
  if (!c.kept && !c.replaced) {
    EXPECT_FALSE(fs::exists(data / kBest1));
  } else {
    const RunInfo best = readRunFile(data / kBest1).info;
    EXPECT_EQ(best.time, c.replaced ? wonTime : keptTime);
    EXPECT_EQ(best.seed, c.replaced ? 1u : kKeptSeed);
    EXPECT_EQ(best.stale, !c.replaced && c.stale);
  }
  // Every play is kept among the last runs, a win or not.
  EXPECT_TRUE(fs::exists(data / "runs/run-000001.replay"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BestRun,
    ::testing::Values(BestCase{"firstWin"}, BestCase{"slowerBest", 1},
                      BestCase{"fasterBest", -1, false, "fase1-win", false},
                      BestCase{"equalBest", 0, false, "fase1-win", false},
                      BestCase{"staleBest", -100, true},
                      BestCase{"defeatKeepsBest", 100, false, "fase1-fall", false},
                      BestCase{"defeatMakesNone", std::nullopt, false, "fase1-fall", false}),
    eng::test::PrintedName());

TEST(LastRuns, TheFolderKeepsTheLastTwentyOldestDroppedFirst) {
  TempDir data;
  auto t = gameOn(data.path(), kLevel1);
  for (int i = 0; i < 25; ++i) {
    t->frames(3);
    t->key("r");  // give the play up: the level starts again
    t->frames(2);
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data / "runs"))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), Runs::kKeepLast);
  EXPECT_EQ(names.front(), "run-000006.replay");
  EXPECT_EQ(names.back(), "run-000025.replay");
}

TEST(LastRuns, NumberingGoesPastSixDigitsAndStillKeepsTheLastTwenty) {
  TempDir data;
  fs::create_directories(data / "runs");
  const std::string kept = "# scene: mundo01.fase1\n# expect: defeat\n# version: 1\n# time: 9\n";
  for (int n = 999990; n <= 999999; ++n)
    writeText(data / ("runs/run-" + std::to_string(n) + ".replay"), kept);
  auto t = gameOn(data.path(), kLevel1);
  for (int i = 0; i < 25; ++i) {
    t->frames(3);
    t->key("r");
    t->frames(2);
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data / "runs"))
    names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), Runs::kKeepLast);
  std::sort(names.begin(), names.end());
  // The twenty newest are 1000005 .. 1000024; none of the six-digit ones is left.
  EXPECT_EQ(names.front(), "run-1000005.replay");
  EXPECT_EQ(names.back(), "run-1000024.replay");
  EXPECT_TRUE(Runs::ownName("run-1000024.replay"));
  for (const char* notOurs : {"run-0000001.replay", "run-00001.replay", "run-+00001.replay"})
    EXPECT_FALSE(Runs::ownName(notOurs)) << notOurs;
}

struct DamagedCase {
  std::string name;
  std::string text;
  std::string why;  ///< part of the one line
};
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedBest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedBest, IsMovedAsideWithOneLineAndAWinKeepsANewOne) {
  const DamagedCase& c = GetParam();
  TempDir data;
  fs::create_directories(data / "runs");
  writeText(data / kBest1, c.text);
  {
    // The level looks for its best run's ghost.
    auto level = gameOn(data.path(), kLevel1);
    int lines = 0;
    for (const std::string& line : level->logLines()) {
      if (line.find("runs:") == std::string::npos) continue;
      ++lines;
      EXPECT_NE(line.find("best-mundo01.fase1.replay is damaged"), std::string::npos) << line;
      EXPECT_NE(line.find(c.why), std::string::npos) << line;
      EXPECT_NE(line.find("moved to best-mundo01.fase1.replay.corrupt"), std::string::npos);
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(level->game().runs.ghost(), nullptr);
    EXPECT_EQ(readText(data / "runs/best-mundo01.fase1.replay.corrupt"), c.text);
  }
  // The map offers nothing to watch for it, and says nothing more.
  {
    auto map = gameOn(data.path(), "mapaFases");
    EXPECT_EQ(named(*map, "watch.mundo01.fase1"), nullptr);
    for (const std::string& line : map->logLines())
      EXPECT_EQ(line.find("runs:"), std::string::npos);
  }
  playToResult(data.path(), kLevel1, "fase1-win");
  EXPECT_TRUE(readRunFile(data / kBest1).info.win);
  auto map = gameOn(data.path(), "mapaFases");
  EXPECT_NE(named(*map, "watch.mundo01.fase1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedBest,
    ::testing::Values(
        DamagedCase{"garbage", "\x01\x02 not a run\n", "no scene line"},
        DamagedCase{"badLine",
                    "# scene: mundo01.fase1\n# expect: win\n# version: 1\n# time: 9\n"
                    "10 jump high\n",
                    "unknown action"},
        DamagedCase{"badGhost",
                    "# scene: mundo01.fase1\n# expect: win\n# version: 1\n# time: 9\n"
                    "# ghost: 1 nan\n",
                    "bad ghost point"},
        DamagedCase{"otherLevel",
                    "# scene: mundo01.fase2\n# expect: win\n# version: 1\n# time: 9\n",
                    "another level"},
        DamagedCase{"tooBig", std::string(eng::kReplayFileLimit + 1, '#'), "larger than"}),
    eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
