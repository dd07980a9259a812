/*
 * Checks how Score2 stores three JSON tables in a folder: the level grid, the service score and
 * the checkpoint grid. The usual path is to save or plant a file, load it through Score2, then
 * compare the returned table with the raw files on disk and with the console lines collected by a
 * callback. Good saves leave a .bak copy, unusable files move to a .corrupt name, and a refused
 * save stays in memory until a later save or flush. Parameterised fixtures run this for damaged
 * text and for odd file types; other tests kill a writing child process or open the folder twice.
 */
#include "game/classes/Score2.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "../../support/RefusedWrites.h"
#include "../../support/TestGame.h"
#include "engine/system/DocumentsFolder.h"
#include "engine/system/Trace.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::readText;
using test::writeText;

constexpr const char* kDefaultGridText =
    "[[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
    "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]";
constexpr const char* kZeroGridText =
    "[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
    "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]";

// Indices count from 0 and the default's own 1 stays, so gridWith(0, 1) starts its first row with
// 1, 1.
json gridWith(int row, int column) {
  json g = Score2::defaultGrid();
  g[row][column] = 1;
  return g;
}

// Member order matters here: score is built from dir, trace and lines, so it has to be declared
// after them and is destroyed before them.
class SavedTables : public ::testing::Test {
 protected:
  test::TempDir dir;
  eng::Trace trace;
  std::vector<std::string> lines;
  Score2 score{dir.path(), &trace, [this](const std::string& l) { lines.push_back(l); }};

  fs::path path(const std::string& name) const { return dir.path() / name; }
  std::string read(const std::string& name) const { return readText(path(name)); }
  bool exists(const std::string& name) const { return fs::exists(path(name)); }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SavedTables, FirstUseCreatesEachFileWithItsDefault) {
  EXPECT_EQ(score.loadTable(kLevelFile), Score2::defaultGrid());
  EXPECT_EQ(read(kLevelFile), kDefaultGridText);
  EXPECT_EQ(score.loadServiceScore(kScoreFile), json::array());
  EXPECT_EQ(read(kScoreFile), "[]");
  EXPECT_FALSE(Score2::scoreOf(score.loadServiceScore(kScoreFile)).has_value());
  EXPECT_EQ(score.loadCheckpoint(kCheckpointFile).dump(), kZeroGridText);
  EXPECT_EQ(read(kCheckpointFile), kZeroGridText);
  // Defaults hold nothing to recover: no backups, no temp files, no console lines.
  EXPECT_EQ(files(), (std::vector<std::string>{kCheckpointFile, kLevelFile, kScoreFile}));
  EXPECT_TRUE(lines.empty());
}

TEST_F(SavedTables, DefaultsAreSavedUnderTheFixedNameWhateverTheCallerGave) {
  score.loadTable("other.json");
  EXPECT_TRUE(exists(kLevelFile));
  EXPECT_FALSE(exists("other.json"));
}

TEST_F(SavedTables, RoundTripAndUpdateOfOneCell) {
  json grid = score.loadTable(kLevelFile);
  grid[0][1] = 1;  // level 1 finished: row 1, column 2
  ASSERT_TRUE(score.saveTable(grid, kLevelFile));
  EXPECT_EQ(read(kLevelFile),
            "[[1,1,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
            "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]");
  EXPECT_EQ(score.loadTable(kLevelFile), grid);
  // The backup equals the grid just saved, not the default it replaced.
  EXPECT_EQ(read("level.json.bak"), read(kLevelFile));

  ASSERT_TRUE(score.saveTableGoogleScore(json::array({130}), kScoreFile));
  EXPECT_EQ(read(kScoreFile), "[130]");
  EXPECT_EQ(Score2::scoreOf(score.loadServiceScore(kScoreFile)), 130);
  ASSERT_TRUE(score.saveTableGoogleScore(json::array({-20}), kScoreFile));
  EXPECT_EQ(Score2::scoreOf(score.loadServiceScore(kScoreFile)), -20);

  json cp = score.loadCheckpoint(kCheckpointFile);
  // Checkpoint cells are stored as given. A progress grid would keep the 1 when the second save
  // passes 0.
  cp[0][12] = 1;
  ASSERT_TRUE(score.saveCheckpoint(cp, kCheckpointFile));
  cp[0][12] = 0;  // the checkpoint grid may go back to 0
  ASSERT_TRUE(score.saveCheckpoint(cp, kCheckpointFile));
  EXPECT_EQ(read(kCheckpointFile), kZeroGridText);

  auto saves = trace.named("save");
  ASSERT_FALSE(saves.empty());
  EXPECT_EQ(saves.back()["file"], kCheckpointFile);
  EXPECT_EQ(saves.back()["content"].dump(), kZeroGridText);
}

TEST_F(SavedTables, AProgressGridNeverLosesAOne) {
  // saveTable merges ones cell by cell with what is already known. The default grid has 0 at
  // [0][1], yet the second call succeeds and the 1 stays.
  ASSERT_TRUE(score.saveTable(gridWith(0, 1), kLevelFile));
  // A caller holding a stale grid, or a file put back from an older copy, cannot lock it again.
  EXPECT_TRUE(score.saveTable(Score2::defaultGrid(), kLevelFile));
  EXPECT_EQ(score.loadTable(kLevelFile)[0][1], 1);
  // Writes the older text behind Score2's back; the load then has to bring the 1 back from what
  // was saved earlier.
  writeText(path(kLevelFile), kDefaultGridText);
  EXPECT_EQ(score.loadTable(kLevelFile)[0][1], 1);
}

struct Damage {
  const char* what;
  const char* file;
  std::string text;
};
void PrintTo(const Damage& c, std::ostream* os) { *os << c.what; }

// Some rows do not parse, others parse but have the wrong shape or cell type. 1e999 is beyond the
// range of a double. The 30-digit score does not fit in 64 bits; held as a floating-point number
// it is about 1.2e29, far above the largest long long.
const std::vector<Damage> kDamage = {
    {"truncated grid", kLevelFile, "[[1,1,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0"},
    {"empty grid file", kLevelFile, ""},
    {"not JSON", kLevelFile, "level one: unlocked"},
    {"two rows", kLevelFile, "[[1,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]"},
    {"a row of 14", kLevelFile,
     "[[1,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]"},
    {"an object", kLevelFile, "{\"level\":1}"},
    {"a string cell", kLevelFile,
     "[[\"1\",0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]"},
    {"a huge cell", kLevelFile,
     "[[1e999,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]"},
    {"truncated score", kScoreFile, "[13"},
    {"score not JSON", kScoreFile, "\x01\x02garbage"},
    {"score as a string", kScoreFile, "[\"130\"]"},
    {"score as a fraction", kScoreFile, "[130.5]"},
    {"score as true", kScoreFile, "[true]"},
    {"score huge", kScoreFile, "[123456789012345678901234567890]"},
    {"score a number not a list", kScoreFile, "130"},
    {"score null", kScoreFile, "null"},
    {"checkpoint of wrong shape", kCheckpointFile, "[[0,0],[0],[0]]"},
};

// Lets one test body cover the three tables by choosing the Score2 calls from the file name. A
// name that is neither level nor score is treated as the checkpoint.
class DamagedFile : public SavedTables, public ::testing::WithParamInterface<Damage> {
 protected:
  json load(const std::string& file) {
    if (file == kLevelFile) return score.loadTable(file);
    if (file == kScoreFile) return score.loadServiceScore(file);
    return score.loadCheckpoint(file);
  }
  bool save(const json& table, const std::string& file) {
    if (file == kLevelFile) return score.saveTable(table, file);
    if (file == kScoreFile) return score.saveTableGoogleScore(table, file);
    return score.saveCheckpoint(table, file);
  }
  // Both results differ from the defaults, so a test can tell a restored backup from a fresh
  // default.
  json goodTable(const std::string& file) {
    if (file == kScoreFile) return json::array({130});
    return gridWith(0, 4);
  }
};

TEST_P(DamagedFile, IsMovedAsideAndTheLastGoodCopyIsUsed) {
  const Damage& d = GetParam();
  const json good = goodTable(d.file);
  ASSERT_TRUE(save(good, d.file));
  // Damages the file after a good save, so the backup is still good. Clearing lines next makes the
  // count below cover the loads alone.
  writeText(path(d.file), d.text);
  lines.clear();

  EXPECT_EQ(load(d.file), good);
  EXPECT_EQ(read(std::string(d.file) + ".corrupt"), d.text);  // kept, byte for byte
  EXPECT_EQ(read(d.file), good.dump());                       // put back on disk
  EXPECT_EQ(lines.size(), 1u) << d.what;
  EXPECT_EQ(load(d.file), good);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_P(DamagedFile, WithNoGoodCopyTheDefaultIsUsed) {
  const Damage& d = GetParam();
  // Nothing was saved before, so there is no backup to fall back on.
  writeText(path(d.file), d.text);

  json table = load(d.file);
  EXPECT_EQ(read(std::string(d.file) + ".corrupt"), d.text);
  EXPECT_EQ(table.dump(), read(d.file));
  if (std::string(d.file) == kScoreFile)
    EXPECT_EQ(table, json::array());
  else
    EXPECT_EQ(table.size(), 3u);
  EXPECT_EQ(lines.size(), 1u) << d.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFile, ::testing::ValuesIn(kDamage),
                         eng::test::PrintedName());

TEST_F(SavedTables, ASecondDamagedFileDoesNotReplaceTheFirstOneKeptAside) {
  writeText(path(kScoreFile), "first");
  score.loadServiceScore(kScoreFile);
  writeText(path(kScoreFile), "second");
  // The .corrupt name is taken by now, so the second file goes to .corrupt2 and the first stays
  // readable.
  score.loadServiceScore(kScoreFile);
  EXPECT_EQ(read("serviceGoogleScore.json.corrupt"), "first");
  EXPECT_EQ(read("serviceGoogleScore.json.corrupt2"), "second");
}

TEST_F(SavedTables, AMissingFileComesBackFromItsLastGoodCopy) {
  ASSERT_TRUE(score.saveTable(gridWith(0, 3), kLevelFile));
  // Unlike on first use, a backup exists here, so the load restores the saved grid instead of
  // creating the default.
  fs::remove(path(kLevelFile));
  EXPECT_EQ(score.loadTable(kLevelFile)[0][3], 1);
  EXPECT_EQ(read(kLevelFile), gridWith(0, 3).dump());
}

// Writing is refused by a file-size limit of 0 (this works as root too, where a read-only mode
// bit would not stop anything).
TEST_F(SavedTables, AFolderThatRefusesWritesKeepsTablesInMemoryUntilASaveWorks) {
  ASSERT_TRUE(score.saveTableGoogleScore(json::array({10}), kScoreFile));
  ASSERT_TRUE(score.saveTable(Score2::defaultGrid(), kLevelFile));
  // Held by pointer so that reset() can end the refusal in the middle of the test.
  auto refused = std::make_unique<eng::test::RefusedWrites>();
  lines.clear();

  // A refused save returns false but still counts for the running game. The rows starting 1,1,0
  // and 1,0,1 merge in memory to 1,1,1, which is the table built below as both.
  EXPECT_FALSE(score.saveTable(gridWith(0, 1), kLevelFile));
  EXPECT_FALSE(score.saveTableGoogleScore(json::array({70}), kScoreFile));
  EXPECT_FALSE(score.saveTable(gridWith(0, 2), kLevelFile));
  EXPECT_EQ(lines.size(), 1u);  // one line, however many saves fail
  auto saves = trace.named("save");
  ASSERT_GE(saves.size(), 3u);
  EXPECT_EQ(saves.back()["ok"], false);
  EXPECT_TRUE(saves.back().contains("error"));

  // The game plays on with what it saved, not with the older files.
  json both = gridWith(0, 1);
  both[0][2] = 1;
  EXPECT_EQ(score.loadTable(kLevelFile), both);
  EXPECT_EQ(Score2::scoreOf(score.loadServiceScore(kScoreFile)), 70);
  EXPECT_EQ(read(kScoreFile), "[10]");

  // The folder works again: the next save writes whole tables, the other one's too.
  refused.reset();
  // Starts from the merged 1,1,1, so the fourth cell makes 1,1,1,1. Saving this table also writes
  // the score that was waiting, which turns [10] into [70].
  json grid = score.loadTable(kLevelFile);
  grid[0][3] = 1;
  ASSERT_TRUE(score.saveTable(grid, kLevelFile));
  EXPECT_EQ(read(kLevelFile),
            "[[1,1,1,1,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
            "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]");
  EXPECT_EQ(read(kScoreFile), "[70]");
}

TEST(SavedTablesFolder, AFolderThatCannotBeCreatedLeavesTheGameOnDefaults) {
  test::TempDir dir;
  // A regular file stands where a parent folder is needed, so creating docs fails even for root.
  writeText(dir.path() / "file", "x");
  std::vector<std::string> lines;
  Score2 score(dir.path() / "file" / "docs", nullptr,
               [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(score.loadServiceScore(kScoreFile), json::array());
  EXPECT_EQ(score.loadTable(kLevelFile), Score2::defaultGrid());
  EXPECT_EQ(score.loadTable(kLevelFile), Score2::defaultGrid());
  EXPECT_FALSE(score.saveTable(gridWith(0, 1), kLevelFile));
  EXPECT_EQ(score.loadTable(kLevelFile)[0][1], 1);
  // The folder says once why nothing is saved; no line per table after it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind("cannot save ", 0), 0u) << lines[0];
}

TEST(SavedTablesFolder, AReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "mode bits do not stop root";
  test::TempDir dir;
  {
    // The inner scope ends this Score2 before the mode changes. It runs with no trace and an empty
    // callback, which the constructor accepts.
    Score2 first(dir.path(), nullptr, {});
    first.saveTable(gridWith(0, 1), kLevelFile);
  }
  // Replaces the mode with read and execute for the owner: existing files can be opened, but none
  // can be created or renamed.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  std::vector<std::string> lines;
  Score2 score(dir.path(), nullptr, [&](const std::string& l) { lines.push_back(l); });
  EXPECT_EQ(score.loadTable(kLevelFile)[0][1], 1);
  EXPECT_FALSE(score.saveTable(gridWith(0, 2), kLevelFile));
  EXPECT_EQ(score.loadTable(kLevelFile)[0][2], 1);
  EXPECT_EQ(lines.size(), 1u);
}

// A save killed at any point leaves a file that loads to the old table or the new one.
TEST(SavedTablesCrash, AKillInTheMiddleOfASaveLeavesTheOldOrTheNewTable) {
  test::TempDir dir;
  const json a = gridWith(0, 1);
  // Every cell of b is 1 and the default checkpoint is all zeros, so a file mixing parts of both
  // would equal neither.
  json b = Score2::defaultGrid();
  for (auto& row : b)
    for (auto& cell : row) cell = 1;
  {
    Score2 setup(dir.path(), nullptr, {});
    ASSERT_TRUE(setup.saveTable(a, kLevelFile));
    ASSERT_TRUE(setup.saveTableGoogleScore(json::array({0}), kScoreFile));
    ASSERT_TRUE(setup.saveCheckpoint(b, kCheckpointFile));
  }
  long long mostWrites = 0;
  for (int round = 0; round < 12; ++round) {
    // The child writes a byte into this pipe after each pair of saves, which tells the parent that
    // saving is under way.
    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed. _exit skips the exit handlers and buffered output copied
    // from the test process by fork.
    if (child == 0) {
      ::close(progress[0]);
      Score2 writer(dir.path(), nullptr, {});
      // Count on from the last save that landed, so the rounds add up.
      long long i = Score2::scoreOf(writer.loadServiceScore(kScoreFile)).value_or(0);
      for (;; ++i) {
        writer.saveTableGoogleScore(json::array({i}), kScoreFile);
        writer.saveCheckpoint(i % 2 ? Score2::defaultCheckpoint() : b, kCheckpointFile);
        if (::write(progress[1], "s", 1) != 1) ::_exit(0);
      }
    }
    ::close(progress[1]);
    // The kill lands once the stream of saves is under way, however slow a loaded machine
    // makes them, and a little later each round, so it falls at different points of a save.
    char saved = 0;
    // Waits at most 10000 milliseconds, so a child that gets stuck makes the test fail instead of
    // hang.
    pollfd wait{progress[0], POLLIN, 0};
    ASSERT_EQ(::poll(&wait, 1, 10000), 1);
    ASSERT_EQ(::read(progress[0], &saved, 1), 1);
    // The delay runs from 0 to 5 milliseconds and repeats after six rounds, so 12 rounds use each
    // value twice.
    std::this_thread::sleep_for(std::chrono::milliseconds(round % 6));
    ::kill(child, SIGKILL);
    ::close(progress[0]);
    // waitpid reaps the child, so it has stopped writing before the reader opens the folder.
    // WIFSIGNALED then confirms that it died from a signal and did not leave by itself.
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::vector<std::string> lines;
    Score2 reader(dir.path(), nullptr, [&](const std::string& l) { lines.push_back(l); });
    json cp = reader.loadCheckpoint(kCheckpointFile);
    EXPECT_TRUE(cp == b || cp == Score2::defaultCheckpoint()) << cp.dump();
    auto writes = Score2::scoreOf(reader.loadServiceScore(kScoreFile));
    ASSERT_TRUE(writes.has_value());
    mostWrites = std::max(mostWrites, *writes);
    EXPECT_EQ(reader.loadTable(kLevelFile), a);
    EXPECT_TRUE(lines.empty()) << lines.front();
    EXPECT_FALSE(fs::exists(dir.path() / "checkpoint.json.corrupt"));
  }
  EXPECT_GT(mostWrites, 3);  // the kills did land in the middle of a stream of saves
}

}  // namespace
}  // namespace lumidor

namespace lumidor {
namespace {

// ---- Hostile files at a table's name: each is damaged, said in one line, kept aside where it
// can be moved, and the game goes on with a good table.

struct Hostile {
  const char* what;
  std::function<void(const fs::path&)> make;
  const char* reason;  ///< what the line says is wrong
};
void PrintTo(const Hostile& c, std::ostream* os) { *os << c.what; }

std::string deepArray(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Opening a FIFO for reading normally blocks until a writer comes, and /dev/zero has no end, so a
// plain read could hang on either. The huge text is valid JSON after 300 * 1024 = 307,200 spaces,
// so its size is what must be refused. The deep one has 200,000 bytes, fewer than that, and has to
// be rejected for its nesting.
const std::vector<Hostile> kHostile = {
    {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "a FIFO"},
    {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, "a device"},
    {"folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
    {"huge", [](const fs::path& p) { writeText(p, std::string(300 * 1024, ' ') + "[]"); },
     "larger than"},
    {"deep", [](const fs::path& p) { writeText(p, deepArray(100000)); }, "nested too deeply"},
};

class HostileTable : public SavedTables, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileTable, IsMovedAsideWithOneLineAndNeverBlocks) {
  const Hostile& h = GetParam();
  // Only the score gets a backup, so the other two tables fall back to their defaults below.
  ASSERT_TRUE(score.saveTableGoogleScore(json::array({130}), kScoreFile));
  for (const char* name : {kLevelFile, kScoreFile, kCheckpointFile}) {
    fs::remove(path(name));
    h.make(path(name));
  }
  lines.clear();

  EXPECT_EQ(score.loadTable(kLevelFile), Score2::defaultGrid());
  EXPECT_EQ(Score2::scoreOf(score.loadServiceScore(kScoreFile)), 130);  // its last good copy
  EXPECT_EQ(score.loadCheckpoint(kCheckpointFile), Score2::defaultCheckpoint());
  ASSERT_EQ(lines.size(), 3u);
  for (const std::string& line : lines) EXPECT_NE(line.find(h.reason), std::string::npos) << line;
  // Kept aside as it was (the link as a link), and a good table in its place.
  std::error_code ec;
  // symlink_status looks at the link itself. A status that followed it would describe /dev/zero in
  // the device case.
  EXPECT_TRUE(fs::exists(fs::symlink_status(path("level.json.corrupt"), ec)));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path(kLevelFile), ec)));
  EXPECT_EQ(read(kLevelFile), kDefaultGridText);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileTable, ::testing::ValuesIn(kHostile),
                         eng::test::PrintedName());

TEST_F(SavedTables, AFloatScoreOutsideWholeNumbersIsDamagedNotConverted) {
  // 9223372036854775807 as a float is 2^63, one past the largest long long.
  for (const char* text : {"[9.223372036854775807e18]", "[-9.3e18]", "[1e300]"}) {
    // 2^63 is one too large, -9.3e18 lies below the minimum of about -9.223e18, and 1e300 is far
    // outside.
    writeText(path(kScoreFile), text);
    lines.clear();
    EXPECT_EQ(score.loadServiceScore(kScoreFile), json::array()) << text;
    EXPECT_EQ(lines.size(), 1u) << text;
    // scoreOf applies the limit by itself too. Exactly -2^63 fits and is accepted below, as is
    // 130.0, while the damage table has 130.5 as an unusable score.
    EXPECT_FALSE(Score2::scoreOf(json::parse(text)).has_value()) << text;
  }
  // In range, a whole float still counts.
  EXPECT_EQ(Score2::scoreOf(json::parse("[-9.223372036854775808e18]")),
            std::numeric_limits<long long>::min());
  EXPECT_EQ(Score2::scoreOf(json::parse("[130.0]")), 130);
}

TEST_F(SavedTables, ALinkAtAnOldTempNameIsNeverWrittenThrough) {
  // The links sit at fixed temp names and point at this file. A save that opened one of them for
  // writing would follow it and overwrite the text.
  const fs::path victim = dir.path() / "victim.txt";
  writeText(victim, "keep me");
  for (const char* name : {"level.json.tmp", "level.json.bak.tmp", "serviceGoogleScore.json.tmp"})
    fs::create_symlink(victim, path(name));
  ASSERT_TRUE(score.saveTable(gridWith(0, 1), kLevelFile));
  ASSERT_TRUE(score.saveTableGoogleScore(json::array({5}), kScoreFile));
  EXPECT_EQ(readText(victim), "keep me");
  EXPECT_EQ(score.loadTable(kLevelFile), gridWith(0, 1));
}

TEST_F(SavedTables, AFolderAtTheOldTempNameDoesNotBlockSaves) {
  fs::create_directory(path("level.json.tmp"));
  ASSERT_TRUE(score.saveTable(gridWith(0, 1), kLevelFile));
  ASSERT_TRUE(score.saveTable(gridWith(0, 2), kLevelFile));
  EXPECT_EQ(score.loadTable(kLevelFile)[0][2], 1);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SavedTables, WhatARefusedSaveLeftInMemoryIsRetriedOnceAtTheEnd) {
  {
    // The refusal lasts until the closing brace, so the flush inside fails and the one after it
    // can write.
    eng::test::RefusedWrites refused;
    EXPECT_FALSE(score.saveTable(gridWith(0, 1), kLevelFile));
    score.flush();  // still refused: the refusal's one line said already that it stays in memory
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot save level.json"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("kept in memory"), std::string::npos) << lines[0];
  score.flush();  // the folder works again
  EXPECT_EQ(read(kLevelFile), gridWith(0, 1).dump());
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SavedTables, TempFilesLeftByAKilledSaveAreCleared) {
  writeText(path("level.json.tmp-a1B2c3"), "[[1");
  writeText(path("level.json.bak.tmp-Zz9Yy8"), "[[1");
  writeText(path("level.json.tmp-mine"), "not ours: another name pattern");
  // This Score2 is built on a DocumentsFolder instead of a bare path. The two cleared names end in
  // six letters or digits, while mine has four and stays.
  eng::DocumentsFolder folder(dir.path(), true, {});
  Score2 owner(folder, nullptr, {});
  owner.loadTable(kLevelFile);
  EXPECT_FALSE(exists("level.json.tmp-a1B2c3"));
  EXPECT_FALSE(exists("level.json.bak.tmp-Zz9Yy8"));
  EXPECT_TRUE(exists("level.json.tmp-mine"));
}

// Two games on one folder: the second one reads, plays on in memory and writes nothing.
TEST_F(SavedTables, ASecondGameOnTheFolderPlaysOnInMemoryAndWritesNothing) {
  ASSERT_TRUE(score.saveTable(gridWith(0, 1), kLevelFile));
  // The order decides who may write: the first object takes the folder and the second finds it in
  // use. The fixture's score, built from the bare path, does not hold it.
  eng::DocumentsFolder first(dir.path(), true, {});
  eng::DocumentsFolder second(dir.path(), true, {});
  EXPECT_TRUE(first.writable());
  ASSERT_FALSE(second.writable());
  EXPECT_NE(second.notice().find("in use by another copy of the game"), std::string::npos);

  std::vector<std::string> secondLines;
  Score2 other(second, nullptr, [&](const std::string& l) { secondLines.push_back(l); });
  writeText(path(kScoreFile), "damaged");
  // Taken after both folders are open and the damage is done, so the later comparison covers only
  // what other does.
  const auto before = files();
  EXPECT_EQ(other.loadTable(kLevelFile), gridWith(0, 1));
  EXPECT_FALSE(other.saveTable(gridWith(0, 2), kLevelFile));
  EXPECT_EQ(other.loadTable(kLevelFile)[0][2], 1);  // its own run goes on
  EXPECT_EQ(other.loadServiceScore(kScoreFile), json::array());
  other.flush();
  EXPECT_EQ(read(kLevelFile), gridWith(0, 1).dump());
  EXPECT_EQ(read(kScoreFile), "damaged");  // not moved: it is the first game's to deal with
  EXPECT_EQ(files(), before);
  EXPECT_EQ(secondLines.size(), 1u);  // the damaged score; the folder itself was said at start
}

}  // namespace
}  // namespace lumidor
