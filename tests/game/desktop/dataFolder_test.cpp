// Without --data-dir the binary saves in ~/.local/share/lumidor (or $XDG_DATA_HOME/lumidor),
// takes over the folder earlier builds named twice, and says where it saves when it has no
// home to save in.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Headless.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct Outcome {
  // Stays -1 when the command did not exit normally, for example when a signal ended it, so it
  // can't pass for a real exit code.
  int status = -1;
  std::string out, err;
};

/// Five headless frames from `dir` with HOME and XDG_DATA_HOME as `env` sets them.
Outcome runIn(const fs::path& dir, const std::string& env) {
  // The cd puts out.txt and err.txt, and any path relative to the working directory, inside `dir`.
  // HOME and XDG_DATA_HOME are removed first, so the values of whoever runs the tests can't leak
  // in; an empty `env` leaves both unset.
  const std::string cmd = "cd '" + dir.string() + "' && env -u HOME -u XDG_DATA_HOME " + env +
                          " '" + LUMIDOR_GAME_BINARY + "' --headless --frames 5 >out.txt 2>err.txt";
  const int raw = std::system(cmd.c_str());
  Outcome o;
  // std::system returns a wait status, not the exit code; WEXITSTATUS is meaningful only after
  // WIFEXITED holds.
  if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  o.out = eng::test::readFile(dir / "out.txt");
  o.err = eng::test::readFile(dir / "err.txt");
  return o;
}

// Counts newlines, so a last line without one is not counted.
int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A save grid of three rows of fifteen. It is compared as text after each run, so even a rewrite
// in another layout would fail.
const std::string kProgress =
    "[[1,1,1,0,0,0,0,0,0,0,0,0,0,0,0],"
    "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
    "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]";

TEST(DataFolder, TheFolderNamedTwiceMovesUpOnceKeepingTheProgress) {
  for (bool xdg : {false, true}) {
    SCOPED_TRACE(xdg ? "XDG_DATA_HOME" : "HOME");
    eng::test::TempDir tmp;
    // With XDG_DATA_HOME unset, the base must come from HOME instead.
    const fs::path base = xdg ? tmp / "xdg" : tmp / ".local" / "share";
    const std::string env = "HOME='" + tmp.path().string() + "'" +
                            (xdg ? " XDG_DATA_HOME='" + base.string() + "'" : "");
    fs::create_directories(base / "lumidor" / "lumidor");
    eng::test::writeFile(base / "lumidor" / "lumidor" / "level.json", kProgress);

    const Outcome first = runIn(tmp.path(), env);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(lines(first.err), 1) << first.err;
    EXPECT_NE(first.err.find("moved"), std::string::npos) << first.err;
    EXPECT_EQ(first.out, "");
    EXPECT_EQ(eng::test::readFile(base / "lumidor" / "level.json"), kProgress);
    EXPECT_FALSE(fs::exists(base / "lumidor" / "lumidor"));
    // The game's own save lands in the upper folder too, so the run went on there after the move.
    EXPECT_TRUE(fs::exists(base / "lumidor" / "serviceGoogleScore.json"));

    // The nested folder is gone by now, so a second start has nothing to move and must stay
    // silent.
    const Outcome second = runIn(tmp.path(), env);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(eng::test::readFile(base / "lumidor" / "level.json"), kProgress);
  }
}

TEST(DataFolder, WithNoHomeTheGameSavesBesideItAndSaysSoOnce) {
  eng::test::TempDir tmp;
  // With neither variable set, the save folder is expected under the working directory, which
  // runIn makes `tmp`.
  const Outcome o = runIn(tmp.path(), "");
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_EQ(lines(o.err), 1) << o.err;
  EXPECT_NE(o.err.find((tmp / "lumidor-data").string()), std::string::npos) << o.err;
  EXPECT_TRUE(fs::exists(tmp / "lumidor-data" / "level.json"));
}

}  // namespace
