// A runs/ that is not a folder of its own (a link, a file) is refused with one line and the runs
// are kept in memory; nothing outside the documents folder is written, moved or removed, and a
// link or a FIFO at a run's name is left as it is.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "runsFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

int runsLines(const TestGame& t) {
  int n = 0;
  for (const std::string& line : t.logLines()) n += line.rfind("runs:", 0) == 0;
  return n;
}

struct NotAFolder {
  std::string name;
  bool link;  ///< a link to another folder; else a plain file
};
void PrintTo(const NotAFolder& c, std::ostream* os) { *os << c.name; }

class RunsNotAFolder : public ::testing::TestWithParam<NotAFolder> {};

TEST_P(RunsNotAFolder, IsRefusedWithOneLineAndTheRunsAreKeptInMemory) {
  TempDir data, elsewhere;
  if (GetParam().link) {
    // Another folder with what a runs/ holds: eleven runs and a save cut short.
    for (int n = 1; n <= 11; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "run-%06d.replay", n);
      writeText(elsewhere / name, "# scene: mundo01.fase1\n");
    }
    writeText(elsewhere / "run-000003.replay.tmp-abcdef", "half");
    fs::create_directory_symlink(elsewhere.path(), data / "runs");
  } else {
    writeText(data / "runs", "a file of the player's");
  }
  const auto before = snapshot(elsewhere.path());
  const std::string plain = GetParam().link ? "" : readText(data / "runs");
  {
    auto t = playToResult(data.path(), kLevel1, "fase1-win");
    EXPECT_EQ(runsLines(*t), 1);
    EXPECT_TRUE(t->logged("kept in memory"));
    // The win is the best run for the rest of the session: the map offers it.
    ASSERT_TRUE(t->game().runs.best(kLevel1));
    EXPECT_TRUE(t->game().runs.best(kLevel1)->win);
    t->gotoScene("mapaFases");
    EXPECT_NE(named(*t, "watch.mundo01.fase1"), nullptr);
    // A second play says nothing more.
    t->gotoScene(kLevel1);
    t->gotoScene("mapaFases");
    EXPECT_EQ(runsLines(*t), 1);
  }
  EXPECT_EQ(snapshot(elsewhere.path()), before);
  if (GetParam().link) {
    EXPECT_TRUE(fs::is_symlink(data / "runs"));
  } else {
    EXPECT_EQ(readText(data / "runs"), plain);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RunsNotAFolder,
                         ::testing::Values(NotAFolder{"link", true}, NotAFolder{"file", false}),
                         eng::test::PrintedName());

TEST(RunsFolder, ALinkOrAFifoAtARunsNameIsLeftAsItIs) {
  TempDir data, elsewhere;
  fs::create_directories(data / "runs");
  writeText(data / "runs/run-000001.replay", "# scene: mundo01.fase1\n");
  writeText(elsewhere / "target", "not a run");
  fs::create_symlink(elsewhere / "target", data / "runs/run-000002.replay");
  ASSERT_EQ(::mkfifo((data / "runs/run-000003.replay").c_str(), 0600), 0);
  playToResult(data.path(), kLevel1, "fase1-win");
  EXPECT_TRUE(fs::is_symlink(data / "runs/run-000002.replay"));
  EXPECT_EQ(readText(elsewhere / "target"), "not a run");
  EXPECT_TRUE(fs::is_fifo(fs::symlink_status(data / "runs/run-000003.replay")));
  EXPECT_TRUE(readRunFile(data / "runs/run-000004.replay").info.win);
}

}  // namespace
}  // namespace lumidor::test
