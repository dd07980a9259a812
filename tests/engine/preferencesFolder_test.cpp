// Where the saved files live without --data-dir, and the move out of the folder earlier builds
// named twice (~/.local/share/lumidor/lumidor): once, nothing lost, whatever step it stops at.
#include "engine/system/PreferencesFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "../support/Headless.h"
#include "../support/TempDir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Each row passes the two variables and the working folder in as plain values, so the process's
// own environment plays no part in the result.
TEST(PreferencesFolder, FollowsXdgThenHomeThenTheWorkingFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* dir;
    bool said;
  };
  // Null and empty count the same: with "/h" as home both give /h/.local/share/app. With neither
  // variable usable, "app" under "/w" becomes /w/app-data, the one outcome that must also produce
  // a notice.
  const Case cases[] = {
      {"/x/data", "/h", "/x/data/app", false},
      {nullptr, "/h", "/h/.local/share/app", false},
      {"", "/h", "/h/.local/share/app", false},
      {"relative/data", "/h", "/h/.local/share/app", false},  // XDG says: ignore it
      {nullptr, nullptr, "/w/app-data", true},
      {"", "", "/w/app-data", true},
  };
  for (const Case& c : cases) {
    const PreferencesChoice got = choosePreferencesFolder("app", {c.xdg, c.home, "/w"});
    // Streaming a null char pointer is undefined, so "-" is printed for an unset variable.
    EXPECT_EQ(got.dir, fs::path(c.dir)) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    EXPECT_EQ(!got.notice.empty(), c.said) << got.notice;
    if (c.said) {
      EXPECT_NE(got.notice.find("/w/app-data"), std::string::npos) << got.notice;
    }
  }
}

using Files = std::map<std::string, std::string>;

/// Every file under `dir`, by its path below it.
Files filesUnder(const fs::path& dir) {
  Files out;
  // Iterating a folder that does not exist would throw; an absent one compares as an empty map
  // instead.
  if (!fs::exists(dir)) return out;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    // Keys are relative to `dir`, so a tree keeps the same map after it is moved and can be
    // compared with its source directly.
    if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = test::readFile(e.path());
  }
  return out;
}

// A larger `ageSeconds` means older files: 10 is newer than 1000.
void put(const fs::path& dir, const Files& files, int ageSeconds) {
  const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds);
  for (const auto& [name, text] : files) {
    fs::create_directories((dir / name).parent_path());
    test::writeFile(dir / name, text);
    // Set after the write, which would otherwise stamp the file with the current time.
    fs::last_write_time(dir / name, when);
  }
}

// Both sets hold level.json with different text, so a test can tell which one ended up on top and
// whether the other was overwritten.
const Files kOld = {{"level.json", "[[1,1,0]]"}, {"runs/run-000001.replay", "1 press right\n"}};
const Files kNew = {{"level.json", "[[1,0,0]]"}, {"settings.json", "{}"}};

// Members initialise in declaration order: `tmp` must come first because both paths are built from
// it.
struct Folders {
  test::TempDir tmp;
  fs::path dir = tmp / "app";
  fs::path doubled = dir / "app";
};

// The two dotted folders are siblings of `dir`, used while a move is under way; a finished move
// leaves neither.
bool nothingLeftBehind(const Folders& f) {
  return !fs::exists(f.doubled) && !fs::exists(f.tmp / ".app-moving") &&
         !fs::exists(f.tmp / ".app-older");
}

TEST(PreferencesFolder, TheDoubledFolderMovesUpOnceWithEverything) {
  Folders f;
  put(f.doubled, kOld, 100);
  const std::string line = adoptDoubledFolder(f.dir, "app");
  EXPECT_NE(line.find("moved"), std::string::npos) << line;
  EXPECT_EQ(filesUnder(f.dir), kOld);
  EXPECT_TRUE(nothingLeftBehind(f));
  EXPECT_EQ(adoptDoubledFolder(f.dir, "app"), "");  // once
  EXPECT_EQ(filesUnder(f.dir), kOld);
}

TEST(PreferencesFolder, WithBothTheNewerIsKeptAndTheOlderKeptWholeInside) {
  for (bool doubledNewer : {true, false}) {
    SCOPED_TRACE(doubledNewer ? "the doubled folder is newer" : "the folder in use is newer");
    Folders f;
    put(f.doubled, kOld, doubledNewer ? 10 : 1000);
    put(f.dir, kNew, doubledNewer ? 1000 : 10);
    const std::string line = adoptDoubledFolder(f.dir, "app");
    EXPECT_NE(line.find("kept the newer"), std::string::npos) << line;
    Files want = doubledNewer ? kOld : kNew;
    // The losing set is expected under a prefix, so level.json and app.older/level.json both
    // exist, each with its own text.
    for (const auto& [name, text] : doubledNewer ? kNew : kOld) want["app.older/" + name] = text;
    EXPECT_EQ(filesUnder(f.dir), want);
    EXPECT_TRUE(nothingLeftBehind(f));
    EXPECT_EQ(adoptDoubledFolder(f.dir, "app"), "");
  }
}

// Each state a move killed between two renames leaves: the next start ends with every file.
TEST(PreferencesFolder, AMoveStoppedAtAnyStepIsFinishedAtTheNextStart) {
  struct Case {
    const char* what;
    bool moving, dir, setAside;  // which of the three folders the kill left
    Files want;
  };
  // In the rows with two sets, kOld is the newer (10 seconds against 1000), so it ends on top.
  Files both = kOld;
  for (const auto& [name, text] : kNew) both["app.older/" + name] = text;
  const Case cases[] = {
      {"the old folder out of the way", true, true, false, both},
      {"this run's folder set aside too", true, false, true, both},
      {"the old folder in place, the set-aside one not yet inside", false, true, true, both},
      {"the old folder out of the way, nothing of its own", true, false, false, kOld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Folders f;
    if (c.moving) put(f.tmp / ".app-moving", kOld, 10);
    // While .app-moving still exists, `dir` holds this run's own files; once it is gone, the old
    // files have already taken that place.
    if (c.dir) put(f.dir, c.moving ? kNew : kOld, c.moving ? 1000 : 10);
    if (c.setAside) put(f.tmp / ".app-older", kNew, 1000);
    adoptDoubledFolder(f.dir, "app");
    EXPECT_EQ(filesUnder(f.dir), c.want);
    EXPECT_TRUE(nothingLeftBehind(f));
  }
}

TEST(PreferencesFolder, NothingMovesWhileAnotherCopyHoldsTheOldFolder) {
  Folders f;
  put(f.doubled, kOld, 100);
  const int fd = ::open(f.doubled.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(fd, 0);
  // An flock belongs to the open file description, so this descriptor conflicts with one opened
  // separately, even within the same process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  const std::string line = adoptDoubledFolder(f.dir, "app");
  ::close(fd);
  EXPECT_NE(line.find("another copy"), std::string::npos) << line;
  EXPECT_EQ(filesUnder(f.doubled), kOld);
  // Closing the only descriptor dropped the lock, so the same call now goes through.
  EXPECT_NE(adoptDoubledFolder(f.dir, "app").find("moved"), std::string::npos);
  EXPECT_EQ(filesUnder(f.dir), kOld);
}

}  // namespace
}  // namespace eng
