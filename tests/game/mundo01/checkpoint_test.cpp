#include "game/mundo01/checkpoint.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "../../support/RefusedWrites.h"
#include "../../support/TestGame.h"
#include "game/classes/Score2.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string gridText(int cell12) {
  json g = Score2::defaultCheckpoint();
  g[0][12] = cell12;
  return g.dump();
}

class LevelCheckpoint : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::vector<std::string> lines;
  Score2 tables{dir.path(), nullptr, [this](const std::string& l) { lines.push_back(l); }};

  std::string file() const { return test::readText(dir.path() / kCheckpointFile); }
  /// The file on disk is a sound grid (3 rows of 15 whole numbers).
  bool fileIsSound() const {
    const json g = json::parse(file(), nullptr, false);
    return g.is_array() && g.size() == 3 && g[0].is_array() && g[0].size() == 15;
  }
};

struct FileCase {
  const char* what;
  const char* text;  ///< null: no file; "<folder>": a folder where the file should be
  bool reached;
  std::size_t lines;  ///< console lines the read prints
};
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

const FileCase kFiles[] = {
    {"no file yet", nullptr, false, 0},
    {"level 13 reached",
     "[[0,0,0,0,0,0,0,0,0,0,0,0,1,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]",
     true, 0},
    {"another cell holds the 1",
     "[[0,0,0,0,0,0,0,0,0,0,0,1,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,1,0,0]]",
     false, 0},
    {"a value other than 1",
     "[[0,0,0,0,0,0,0,0,0,0,0,0,2,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]",
     false, 0},
    {"cut short", "[[0,0,0,0,0,0,0,0,0,0,0,0,1,0", false, 1},
    {"empty", "", false, 1},
    {"not JSON", "checkpoint: yes", false, 1},
    {"wrong shape", "[[1],[1],[1]]", false, 1},
    {"a string cell",
     "[[0,0,0,0,0,0,0,0,0,0,0,0,\"1\",0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]",
     false, 1},
    {"a folder in its place", "<folder>", false, 1},
};

class CheckpointFile : public LevelCheckpoint, public ::testing::WithParamInterface<FileCase> {};

TEST_P(CheckpointFile, ReadsAsReachedOnlyForA1AndIsNeverLeftBroken) {
  const FileCase& c = GetParam();
  if (c.text && std::string(c.text) == "<folder>") {
    fs::create_directory(dir.path() / kCheckpointFile);
  } else if (c.text) {
    test::writeText(dir.path() / kCheckpointFile, c.text);
  }
  EXPECT_EQ(kLevel13Checkpoint.reached(tables), c.reached);
  EXPECT_EQ(lines.size(), c.lines);
  EXPECT_TRUE(fileIsSound()) << file();
  // Read again: the same answer and nothing more on the console.
  EXPECT_EQ(kLevel13Checkpoint.reached(tables), c.reached);
  EXPECT_EQ(lines.size(), c.lines);
  // A fresh run reads the repaired file the same way, silently.
  std::vector<std::string> later;
  Score2 again(dir.path(), nullptr, [&](const std::string& l) { later.push_back(l); });
  EXPECT_EQ(kLevel13Checkpoint.reached(again), c.reached);
  EXPECT_TRUE(later.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, CheckpointFile, ::testing::ValuesIn(kFiles),
                         eng::test::PrintedName());

TEST_F(LevelCheckpoint, WritingSetsOnlyItsOwnCellAndGoesBackTo0) {
  test::writeText(dir.path() / kCheckpointFile,
                  "[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
                  "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,1]]");
  ASSERT_TRUE(kLevel13Checkpoint.write(tables, 1));
  EXPECT_TRUE(kLevel13Checkpoint.reached(tables));
  json expected = json::parse(gridText(1));
  expected[2][14] = 1;  // the rest of the grid is kept as it was
  EXPECT_EQ(json::parse(file()), expected);
  ASSERT_TRUE(kLevel13Checkpoint.write(tables, 0));
  EXPECT_FALSE(kLevel13Checkpoint.reached(tables));
  expected[0][12] = 0;
  EXPECT_EQ(json::parse(file()), expected);
  EXPECT_TRUE(lines.empty());
}

TEST_F(LevelCheckpoint, ADamagedFileIsRepairedBeforeTheExitWritesIt) {
  test::writeText(dir.path() / kCheckpointFile, "{broken");
  ASSERT_TRUE(kLevel13Checkpoint.write(tables, 1));
  EXPECT_EQ(file(), gridText(1));
  EXPECT_EQ(test::readText(dir.path() / "checkpoint.json.corrupt"), "{broken");
  EXPECT_EQ(lines.size(), 1u);
}

// The temp file's name taken by a folder refuses every write, as root too.
TEST_F(LevelCheckpoint, AFolderThatRefusesWritesKeepsTheCheckpointForTheRun) {
  test::writeText(dir.path() / kCheckpointFile, gridText(0));
  eng::test::RefusedWrites refused;  // a file-size limit of 0: this stops root too
  EXPECT_FALSE(kLevel13Checkpoint.write(tables, 1));
  EXPECT_TRUE(kLevel13Checkpoint.reached(tables));  // held in memory
  EXPECT_EQ(file(), gridText(0));                   // the file is not torn
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_FALSE(kLevel13Checkpoint.write(tables, 0));
  EXPECT_FALSE(kLevel13Checkpoint.reached(tables));
  EXPECT_EQ(lines.size(), 1u);  // one line however many saves fail
}

// The exit's save is made ready while the level is built and committed at the exit.
TEST_F(LevelCheckpoint, AReadySaveWritesWhatWritingWouldOnceOnly) {
  json grid = json::parse(gridText(0));
  grid[2][14] = 1;
  test::writeText(dir.path() / kCheckpointFile, grid.dump());
  Score2::ReadySave ready = kLevel13Checkpoint.ready(tables, 1);
  ASSERT_TRUE(ready.pending());
  EXPECT_FALSE(kLevel13Checkpoint.reached(tables));  // nothing written until the commit
  ASSERT_TRUE(tables.commit(ready));
  EXPECT_TRUE(kLevel13Checkpoint.reached(tables));
  grid[0][12] = 1;  // the rest of the grid is kept as it was
  EXPECT_EQ(json::parse(file()), grid);
  EXPECT_EQ(test::readText(dir.path() / "checkpoint.json.bak"), file());
  // Spent: a second commit writes nothing over a later save.
  ASSERT_TRUE(kLevel13Checkpoint.write(tables, 0));
  EXPECT_FALSE(ready.pending());
  EXPECT_FALSE(tables.commit(ready));
  EXPECT_FALSE(kLevel13Checkpoint.reached(tables));
  EXPECT_TRUE(lines.empty());
}

TEST_F(LevelCheckpoint, AReadySaveAFolderRefusesIsKeptForTheRun) {
  test::writeText(dir.path() / kCheckpointFile, gridText(0));
  Score2::ReadySave ready = kLevel13Checkpoint.ready(tables, 1);
  {
    eng::test::RefusedWrites refused;
    EXPECT_FALSE(tables.commit(ready));
  }
  EXPECT_TRUE(kLevel13Checkpoint.reached(tables));  // held in memory
  EXPECT_EQ(file(), gridText(0));                   // the file is not torn
  EXPECT_EQ(lines.size(), 1u);
  tables.flush();  // the folder takes it again: on disk at the end of the run
  EXPECT_EQ(file(), gridText(1));
}

}  // namespace
}  // namespace lumidor
