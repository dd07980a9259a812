// The player's binary refuses a bad start with one line, before anything is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Headless.h"
#include "support/TempDir.h"

namespace {

// The status stays -1 when the process did not exit by itself, for example when a signal ended it,
// so it cannot be mistaken for a real exit code.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs the game through the shell and collects its exit status and both output streams. The env
// text goes in front of the binary unquoted, so it can hold variable assignments or an env
// command. The paths are in single quotes, so they may contain spaces but no single quote. The
// data folder is a subfolder of dir, apart from the captured output.
Outcome runGame(const std::string& env, const std::string& args, const std::filesystem::path& dir) {
  const auto out = dir / "out.txt", err = dir / "err.txt";
  const std::string cmd = env + " '" + LUMIDOR_GAME_BINARY + "' " + args + " --data-dir '" +
                          (dir / "data").string() + "' >'" + out.string() + "' 2>'" + err.string() +
                          "'";
  const int raw = std::system(cmd.c_str());
  Outcome o;
  // std::system returns a wait status, not the exit code, so it has to be unpacked first.
  if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  o.out = eng::test::readFile(out);
  o.err = eng::test::readFile(err);
  return o;
}

// Counts newlines, so a last line without one is not counted.
int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, AnUnknownSceneIsOneLineAndNothingIsWritten) {
  eng::test::TempDir dir;
  const Outcome o = runGame("", "--headless --scene nope --frames 5", dir.path());
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(o.err, "lumidor: unknown scene 'nope'\n");
  EXPECT_EQ(lines(o.out), 0);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "level.json"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "serviceGoogleScore.json"));
}

TEST(CommandLine, AWindowedStartWithNoDisplayIsStatusOneWithOneLine) {
  eng::test::TempDir dir;
  // No display and no driver asked for: SDL would fall back to an invisible window.
  const Outcome o =
      runGame("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_RUNTIME_DIR='" +
                  dir.path().string() + "'",
              "--frames 3000", dir.path());
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(lines(o.err), 1) << o.err;
  EXPECT_NE(o.err.find("no display"), std::string::npos) << o.err;
}

// A windowed run ends its process as soon as the run is over: what it saved and traced is
// whole, and the status is the run's own.
TEST(CommandLine, AWindowedRunEndsWithItsSavesItsTraceAndItsStatus) {
  for (bool shotFails : {false, true}) {
    SCOPED_TRACE(shotFails ? "a screenshot fails" : "a plain run");
    eng::test::TempDir dir;
    // A screenshot that looks writable before the run and fails when it is written: a link
    // into a folder that is not there.
    std::filesystem::create_symlink(dir.path() / "gone" / "x.png", dir.path() / "shot.png");
    const auto trace = dir.path() / "run.jsonl";
    const std::string shot =
        shotFails ? " --screenshot 2:'" + (dir.path() / "shot.png").string() + "'" : "";
    const Outcome o = runGame("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                              "--frames 3 --trace '" + trace.string() + "'" + shot, dir.path());
    EXPECT_EQ(o.status, shotFails ? 1 : 0) << o.err;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "level.json"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "serviceGoogleScore.json"));
    const std::string text = eng::test::readFile(trace);
    const auto last = text.rfind("{\"frame\"");
    ASSERT_NE(last, std::string::npos);
    EXPECT_EQ(text.substr(last), "{\"frame\":3,\"event\":\"end\",\"frames\":3,\"status\":" +
                                     std::to_string(shotFails ? 1 : 0) + "}\n");
  }
}

}  // namespace
