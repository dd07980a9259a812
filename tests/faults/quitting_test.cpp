// Through the real binary: every way a run ends normally (the window closed, the exit question,
// --frames, headless or in a window) keeps the play at work as a change of scene keeps it, and
// saves it before the trace's end line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/Headless.h"
#include "../support/TempDir.h"
#include "game/desktop/runs/runFile.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

struct Ending {
  std::string name;
  std::string scene;
  bool windowed = false;
  std::vector<std::string> extra;  ///< how this run is told to end
  bool terminate = false;          ///< SIGTERM once the first frame is shown (a WM close)
};
void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }

// Escape asks the level-1 question, Left moves to "Yes", Enter answers it.
constexpr const char* kExitYes =
    "20 key right down\n40 key right up\n60 key escape\n70 key left\n80 key enter\n";

struct Ended {
  int status = -1;
  std::string err;
};

Ended runGame(const Ending& c, const fs::path& dir) {
  std::vector<std::string> args = {"--data-dir", (dir / "data").string(),   "--scene", c.scene,
                                   "--trace",    (dir / "t.jsonl").string()};
  if (!c.windowed) args.push_back("--headless");
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int err = ::open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(err, 2);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window on SDL's stand-in, asked for
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    static std::string binary = LUMIDOR_GAME_BINARY;
    std::vector<char*> argv{binary.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  bool signalled = !c.terminate;
  int raw = 0;
  while (::waitpid(pid, &raw, WNOHANG) == 0) {
    if (!signalled && readFile(dir / "t.jsonl").find("\"shown\"") != std::string::npos) {
      ::kill(pid, SIGTERM);
      signalled = true;
    }
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir / "err")};
}

std::vector<std::string> traceLines(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class QuitKeepsThePlay : public ::testing::TestWithParam<Ending> {};

TEST_P(QuitKeepsThePlay, AsLeavingByTheMapDoes) {
  const Ending& c = GetParam();
  TempDir dir;
  writeFile(dir / "exit.replay", kExitYes);
  Ending e = c;
  for (auto& a : e.extra)
    if (a == "EXIT") a = (dir / "exit.replay").string();
  const Ended r = runGame(e, dir.path());
  ASSERT_EQ(r.status, 0) << r.err;

  const fs::path kept = dir / "data" / "runs" / "run-000001.replay";
  ASSERT_TRUE(fs::exists(kept)) << c.name;
  lumidor::RunFile run;
  std::string problem;
  ASSERT_TRUE(lumidor::parseRun(readFile(kept), run, problem)) << problem;
  EXPECT_EQ(run.info.scene, c.scene);
  EXPECT_FALSE(run.info.win);
  EXPECT_FALSE(run.ghost.empty());

  // Saved before the end was traced: nothing comes after that line.
  const auto lines = traceLines(dir / "t.jsonl");
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[lines.size() - 2].find("\"runs/run-000001.replay\",\"saved\":true"),
            std::string::npos)
      << lines[lines.size() - 2];
  EXPECT_NE(lines.back().find("\"event\":\"end\""), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(
    Endings, QuitKeepsThePlay,
    ::testing::Values(Ending{"headlessFrames", "mundo01.fase2", false, {"--frames", "60"}},
                      Ending{"windowFrames", "mundo01.fase2", true, {"--frames", "60"}},
                      Ending{"windowClosed", "mundo01.fase2", true, {}, true},
                      Ending{"exitQuestionHeadless", "mundo01.fase1", false, {"--replay", "EXIT"}},
                      Ending{"exitQuestionWindow", "mundo01.fase1", true, {"--replay", "EXIT"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace eng
