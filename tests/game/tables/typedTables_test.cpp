/*
 * Checks the typed tables (progress, checkpoints, scores) against the exact text they leave on
 * disk. Each fixture test runs a Score2 over its own temporary folder, writes or loads a file
 * through it, then compares the file, the trace or the logged lines. Files of the wrong shape must
 * load as fresh values with the old text kept aside, and cells outside the grid must change
 * nothing. The grid's JSON conversion is also tested alone, without a Score2.
 */
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <ostream>

#include "../../support/TestGame.h"
#include "engine/system/Trace.h"
#include "game/classes/Score2.h"
#include "game/tables/CheckpointGrid.h"
#include "game/tables/ProgressGrid.h"
#include "game/tables/ScoreList.h"
#include "game/tables/TableGrid.h"
#include "game/tables/gridJson.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

// A fresh progress grid as saved: world 1, level 1 is already unlocked and the rest is 0.
// Comparisons are on exact text, so spacing matters.
constexpr const char* kFirstGridText =
    "[[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
    "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]";
// A fresh checkpoint grid has no cell set, unlike the progress grid.
constexpr const char* kZeroGridText =
    "[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
    "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]";

class TypedTables : public ::testing::Test {
 protected:
  test::TempDir dir;
  eng::Trace trace;
  std::vector<std::string> lines;
  // Declared last because it is built from `dir` and `trace` and its callback writes to `lines`.
  // Members are built in declaration order and destroyed in reverse, so all three outlive it.
  Score2 tables{dir.path(), &trace, [this](const std::string& l) { lines.push_back(l); }};

  std::string read(const std::string& name) const { return test::readText(dir.path() / name); }
  void write(const std::string& name, const std::string& text) const {
    test::writeText(dir.path() / name, text);
  }
  // Counts "save" entries in the trace, which lets a test show that a refused change wrote
  // nothing.
  std::size_t saves() const { return trace.named("save").size(); }
};

struct WrongShape {
  const char* what;
  const char* file;
  const char* text;
  /// Loads the file's type and tells whether it came back as a fresh value of that type.
  std::function<bool(Score2&)> loadsFresh;
  const char* freshText;  ///< what the file holds afterwards
};
void PrintTo(const WrongShape& c, std::ostream* os) { *os << c.what; }

// The cases break the shape at different depths: the outer type, the number of rows, the length of
// a row and the type of one cell. The last gives the score file a valid grid, so being well formed
// is not enough: the shape must suit the file.
const WrongShape kWrongShapes[] = {
    {"progressRowsTooShort", kLevelFile, "[[1],[1],[1]]",
     [](Score2& t) { return ProgressGrid::load(t) == ProgressGrid{}; }, kFirstGridText},
    {"progressAnObject", kLevelFile, "{\"world\":1}",
     [](Score2& t) { return ProgressGrid::load(t) == ProgressGrid{}; }, kFirstGridText},
    {"checkpointAStringCell", kCheckpointFile,
     "[[0,0,0,0,0,0,0,0,0,0,0,0,\"1\",0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]",
     [](Score2& t) { return CheckpointGrid::load(t) == CheckpointGrid{}; }, kZeroGridText},
    {"checkpointFourRows", kCheckpointFile, "[[],[],[],[]]",
     [](Score2& t) { return CheckpointGrid::load(t) == CheckpointGrid{}; }, kZeroGridText},
    {"scoreAStringTotal", kScoreFile, "[\"130\"]",
     [](Score2& t) { return ScoreList::load(t) == ScoreList{}; }, "[]"},
    {"scoreAGrid", kScoreFile, kFirstGridText,
     [](Score2& t) { return ScoreList::load(t) == ScoreList{}; }, "[]"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from TypedTables.
class WrongShapeOnDisk : public TypedTables, public ::testing::WithParamInterface<WrongShape> {};

TEST_P(WrongShapeOnDisk, LoadsAsAFreshTableAndKeepsTheFileAside) {
  const WrongShape& c = GetParam();
  write(c.file, c.text);
  // The load itself replaces the file and sets the old text aside, so it must run before the reads
  // below.
  EXPECT_TRUE(c.loadsFresh(tables));
  EXPECT_EQ(read(c.file), c.freshText);
  EXPECT_EQ(read(std::string(c.file) + ".corrupt"), c.text);
  EXPECT_EQ(lines.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrongShapeOnDisk, ::testing::ValuesIn(kWrongShapes),
                         eng::test::PrintedName());

// Worlds and levels count from 1, so level 14 of world 1 is index 13 of the first row. Level 15
// and the same column of world 2 stay locked.
TEST_F(TypedTables, AGoalUnlocksOneLevelAndSavesTheWholeGrid) {
  ASSERT_TRUE(ProgressGrid::unlockLevel(tables, 1, 14));
  EXPECT_EQ(read(kLevelFile),
            "[[1,0,0,0,0,0,0,0,0,0,0,0,0,1,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
            "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]");
  const ProgressGrid grid = ProgressGrid::load(tables);
  EXPECT_TRUE(grid.unlocked(1, 1));
  EXPECT_TRUE(grid.unlocked(1, 14));
  EXPECT_FALSE(grid.unlocked(1, 15));
  EXPECT_FALSE(grid.unlocked(2, 14));
}

struct Cell {
  int world;
  int level;
};
void PrintTo(const Cell& c, std::ostream* os) { *os << "w" << c.world << "n" << c.level; }

// Valid cells are worlds 1 to 3 and levels 1 to 15. These step just past each end, and the last is
// out on both axes.
const Cell kOutside[] = {{0, 1}, {4, 1}, {1, 0}, {1, 16}, {-1, -1}};

class OutsideTheGrid : public TypedTables, public ::testing::WithParamInterface<Cell> {};

TEST_P(OutsideTheGrid, ReadsAs0AndChangesNothing) {
  const Cell c = GetParam();
  TableGrid grid;
  EXPECT_FALSE(grid.set(c.world, c.level, 1));
  EXPECT_EQ(grid, TableGrid{});
  EXPECT_EQ(grid.at(c.world, c.level), 0);

  ProgressGrid::load(tables);  // the file exists, as after boot
  // This load creates the file, so it comes before the count is taken; otherwise its own save
  // could be mistaken for one made by unlockLevel.
  const std::size_t before = saves();
  EXPECT_FALSE(ProgressGrid::unlockLevel(tables, c.world, c.level));
  EXPECT_EQ(saves(), before);
  EXPECT_EQ(read(kLevelFile), kFirstGridText);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutsideTheGrid, ::testing::ValuesIn(kOutside),
                         eng::test::PrintedName());

// Score2 hands the grids only tables it has checked; the grids check again on their own.
TEST(GridJson, OnlyThreeRowsOfFifteenIntegersMakeAGrid) {
  // A valid row, so that each grid below that has three rows is wrong in its last row only.
  const nlohmann::json row = nlohmann::json::parse("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]");
  const nlohmann::json notGrids[] = {
      nlohmann::json::object(),
      nlohmann::json::array({row, row}),
      nlohmann::json::array({row, row, row, row}),
      nlohmann::json::array({row, row, nlohmann::json::array({1})}),
      nlohmann::json::array({row, row, nlohmann::json::parse("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,1.5]")}),
      nlohmann::json::array(
          {row, row, nlohmann::json::parse("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"1\"]")}),
      nlohmann::json::array(
          {row, row, nlohmann::json::parse("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,2147483648]")}),
      nlohmann::json::array(
          {row, row, nlohmann::json::parse("[0,0,0,0,0,0,0,0,0,0,0,0,0,0,-2147483649]")}),
  };
  for (const nlohmann::json& table : notGrids)
    EXPECT_FALSE(gridFromJson(table).has_value()) << table.dump();

  // The two extremes of a 32-bit integer are accepted, while the list above refuses the values one
  // beyond them instead of wrapping them.
  const nlohmann::json text = nlohmann::json::parse(
      "[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,-2147483648],"
      "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,2147483647]]");
  const std::optional<TableGrid> grid = gridFromJson(text);
  ASSERT_TRUE(grid.has_value());
  EXPECT_EQ(grid->at(3, 15), 2147483647);
  EXPECT_EQ(gridToJson(*grid), text);
}

TEST_F(TypedTables, TheScoreListChangesItsTotalAndKeepsTheRest) {
  ScoreList list = ScoreList::load(tables);
  // With no score file yet the total is absent, which is distinct from a total of 0.
  EXPECT_EQ(list.total(), std::nullopt);
  list.setTotal(45);
  ASSERT_TRUE(list.save(tables));
  EXPECT_EQ(read(kScoreFile), "[45]");

  write(kScoreFile, "[100,7,-3]");
  list = ScoreList::load(tables);
  EXPECT_EQ(list.total(), 100);
  // The total is the first element: [100,7,-3] becomes [-20,7,-3], with the later entries kept and
  // a negative total allowed.
  list.setTotal(-20);
  ASSERT_TRUE(list.save(tables));
  EXPECT_EQ(read(kScoreFile), "[-20,7,-3]");
  // Neither the missing file nor the longer list counts as a wrong shape, so nothing was logged.
  EXPECT_TRUE(lines.empty());
}

TEST_F(TypedTables, ACheckpointCellRoundTripsAndTheRestIsKept) {
  write(kCheckpointFile,
        "[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
        "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,2]]");
  CheckpointGrid grid = CheckpointGrid::load(tables);
  EXPECT_EQ(grid.at(3, 15), 2);
  // World 1, level 13 is index 12 of the first row. The 2 already at world 3, level 15 must
  // survive the save, since the whole grid is written back.
  ASSERT_TRUE(grid.set(1, 13, 1));
  ASSERT_TRUE(grid.save(tables));
  EXPECT_EQ(read(kCheckpointFile),
            "[[0,0,0,0,0,0,0,0,0,0,0,0,1,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
            "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,2]]");
  EXPECT_EQ(CheckpointGrid::load(tables).at(1, 13), 1);
}

}  // namespace
}  // namespace lumidor
