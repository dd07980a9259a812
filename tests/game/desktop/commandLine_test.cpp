// The player's binary refuses a bad start with one line, before anything is written.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/Headless.h"
#include "support/TempDir.h"

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome runGame(const std::string& env, const std::string& args, const std::filesystem::path& dir) {
  const auto out = dir / "out.txt", err = dir / "err.txt";
  const std::string cmd = env + " '" + LUMIDOR_GAME_BINARY + "' " + args + " --data-dir '" +
                          (dir / "data").string() + "' >'" + out.string() + "' 2>'" + err.string() +
                          "'";
  const int raw = std::system(cmd.c_str());
  Outcome o;
  if (WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  o.out = eng::test::readFile(out);
  o.err = eng::test::readFile(err);
  return o;
}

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

}  // namespace
