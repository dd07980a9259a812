// Through the real binary: hostile files at every saved file's name, links and folders at the
// old temp names, an unreadable leaderboard, kills in the middle of saves, two games on one
// folder, and special files given as a replay or a trace. A run always ends, says each fault in
// one line, and loses nothing that was saved.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../support/Headless.h"
#include "../support/TempDir.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/runs/runFile.h"
#include "support/ParamName.h"

namespace eng {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using test::readFile;
using test::TempDir;
using test::writeFile;

const std::string kWinReplay = std::string(LUMIDOR_TEST_DIR) + "/replays/fase1-win.replay";
constexpr uid_t kNobody = 65534;

struct GameRun {
  int status = -1;  ///< exit status; -1 when killed or timed out
  std::string out, err;
};

/// Starts the game with `args`; its output goes to files in `logs`. As `nobody` when asked.
pid_t start(const std::vector<std::string>& args, const fs::path& logs, bool asNobody = false) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open((logs / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open((logs / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(out, 1);
  ::dup2(err, 2);
  if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(126);
  std::vector<char*> argv;
  static std::string binary = LUMIDOR_GAME_BINARY;
  argv.push_back(binary.data());
  std::vector<std::string> copy = args;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  ::execv(binary.c_str(), argv.data());
  ::_exit(127);
}

/// Waits up to `timeout` for the game; kills it past that (status -1).
int finish(pid_t pid, std::chrono::seconds timeout = std::chrono::seconds(60)) {
  const auto until = std::chrono::steady_clock::now() + timeout;
  int raw = 0;
  while (::waitpid(pid, &raw, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &raw, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

GameRun runGame(const std::vector<std::string>& args, bool asNobody = false) {
  TempDir logs;
  if (asNobody) fs::permissions(logs.path(), fs::perms::all);
  GameRun r;
  r.status = finish(start(args, logs.path(), asNobody));
  r.out = readFile(logs / "out");
  r.err = readFile(logs / "err");
  return r;
}

std::vector<std::string> winArgs(const fs::path& data) {
  return {"--headless", "--scene",    "mundo01.fase1", "--replay",
          kWinReplay,   "--data-dir", data.string()};
}

int linesWith(const std::string& text, const std::string& what) {
  std::istringstream in(text);
  int n = 0;
  for (std::string line; std::getline(in, line);) n += line.find(what) != std::string::npos;
  return n;
}

json parsed(const fs::path& file) { return json::parse(readFile(file), nullptr, false); }

/// Every saved file is whole: a grid of 3 x 15, a list of whole numbers, a leaderboard object.
void expectWholeTables(const fs::path& data) {
  const json grid = parsed(data / "level.json");
  ASSERT_TRUE(grid.is_array() && grid.size() == 3) << readFile(data / "level.json");
  EXPECT_EQ(grid[0][0], 1);
  const json score = parsed(data / "serviceGoogleScore.json");
  EXPECT_TRUE(score.is_array()) << readFile(data / "serviceGoogleScore.json");
  if (fs::exists(data / "leaderboard.json")) {
    const json board = parsed(data / "leaderboard.json");
    EXPECT_TRUE(board.is_object() && board.contains("categories"))
        << readFile(data / "leaderboard.json");
  }
}

long long scoreIn(const fs::path& data) {
  const json score = parsed(data / "serviceGoogleScore.json");
  return score.is_array() && !score.empty() ? score[0].get<long long>() : 0;
}

// ---- Special files at a saved file's name

struct Special {
  std::string file;
  std::string kind;
};
void PrintTo(const Special& c, std::ostream* os) { *os << c.file << " " << c.kind; }

std::vector<Special> specialCases() {
  std::vector<Special> out;
  for (const char* file : {"level.json", "serviceGoogleScore.json", "leaderboard.json"})
    for (const char* kind : {"fifo", "device", "folder", "huge", "deep"})
      out.push_back({file, kind});
  return out;
}

void makeSpecial(const fs::path& p, const std::string& kind) {
  if (kind == "fifo") {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
  }
  if (kind == "device") fs::create_symlink("/dev/zero", p);
  if (kind == "folder") fs::create_directory(p);
  if (kind == "huge") writeFile(p, std::string(8 * 1024 * 1024, '['));
  if (kind == "deep") {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    writeFile(p,
              p.filename() == "leaderboard.json" ? R"({"categories":{},"x":)" + deep + "}" : deep);
  }
}

class SpecialFileRun : public ::testing::TestWithParam<Special> {};

TEST_P(SpecialFileRun, EndsSaysItOnceKeepsItAsideAndStillSavesTheWin) {
  const Special& c = GetParam();
  TempDir data;
  makeSpecial(data / c.file, c.kind);
  const GameRun r = runGame(winArgs(data.path()));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(linesWith(r.err, c.file), 1) << r.err;
  EXPECT_EQ(r.out, "") << "stdout is for --help and --version only";
  std::error_code ec;
  EXPECT_TRUE(fs::exists(fs::symlink_status(data / (c.file + ".corrupt"), ec)));
  expectWholeTables(data.path());
  EXPECT_EQ(parsed(data / "level.json")[0][1], 1);  // the win unlocked level 2
  EXPECT_GT(scoreIn(data.path()), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpecialFileRun, ::testing::ValuesIn(specialCases()),
                         [](const auto& info) {
                           std::string n = info.param.file + "_" + info.param.kind;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// An unreadable leaderboard is never written over: it is kept aside whole.
TEST(BinaryFaults, AnUnreadableLeaderboardIsKeptAsideNotOverwritten) {
  TempDir data;
  fs::permissions(data.path(), fs::perms::all);
  const std::string best =
      R"({"player":"Player","categories":{"x":{"best":99999,"history":[99999]}}})";
  writeFile(data / "leaderboard.json", best);
  fs::permissions(data / "leaderboard.json", fs::perms::none);
  // Mode bits do not stop root: play as nobody then.
  const bool asNobody = ::geteuid() == 0;
  const GameRun r = runGame(winArgs(data.path()), asNobody);
  if (r.status == 126 || r.status == 127) GTEST_SKIP() << "cannot run the game as nobody";
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(linesWith(r.err, "leaderboard.json"), 1) << r.err;
  EXPECT_EQ(readFile(data / "leaderboard.json.corrupt"), best);
  EXPECT_TRUE(parsed(data / "leaderboard.json")["categories"].is_object());
}

// A folder that refuses every write costs one clear line for the whole run, whatever saves.
TEST(BinaryFaults, AReadOnlyFolderIsSaidOnceForAWholeWin) {
  TempDir data;
  fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                   fs::perms::others_read | fs::perms::others_exec);
  const bool asNobody = ::geteuid() == 0;  // mode bits do not stop root
  const GameRun r = runGame(winArgs(data.path()), asNobody);
  if (r.status == 126 || r.status == 127) GTEST_SKIP() << "cannot run the game as nobody";
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(linesWith(r.err, "cannot save"), 1) << r.err;
  EXPECT_EQ(linesWith(r.err, "leaderboard"), 0) << r.err;
  // That one line says it all: no line per table, none again at the end.
  EXPECT_EQ(linesWith(r.err, "nao criou"), 0) << r.err;
  EXPECT_EQ(linesWith(r.err, "was not saved"), 0) << r.err;
  EXPECT_TRUE(fs::is_empty(data.path()));
}

// ---- Links and folders at the old fixed temp names

TEST(BinaryFaults, LinksAtTempNamesAreNeverWrittenThrough) {
  TempDir data, elsewhere;
  writeFile(elsewhere / "victim", "keep me");
  for (const char* name : {"level.json", "serviceGoogleScore.json", "leaderboard.json"}) {
    fs::create_symlink(elsewhere / "victim", data / (std::string(name) + ".tmp"));
    fs::create_symlink(elsewhere / "victim", data / (std::string(name) + ".bak.tmp"));
  }
  const GameRun r = runGame(winArgs(data.path()));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(readFile(elsewhere / "victim"), "keep me");
  expectWholeTables(data.path());
  EXPECT_EQ(parsed(data / "level.json")[0][1], 1);
}

TEST(BinaryFaults, FoldersAtTempNamesDoNotBlockSaves) {
  TempDir data;
  for (const char* name : {"level.json.tmp", "serviceGoogleScore.json.tmp", "leaderboard.json.tmp"})
    fs::create_directory(data / name);
  const GameRun r = runGame(winArgs(data.path()));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(linesWith(r.err, "cannot save"), 0) << r.err;
  EXPECT_EQ(parsed(data / "level.json")[0][1], 1);
  EXPECT_GT(scoreIn(data.path()), 0);
  EXPECT_EQ(parsed(data / "leaderboard.json")["categories"].size(), 1u);
}

// ---- Kills at random moments of a run that saves

TEST(BinaryFaults, KillsDuringSavesLeaveWholeFilesAndNeverGoBack) {
  TempDir data;
  ASSERT_EQ(runGame(winArgs(data.path())).status, 0);
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_EQ(runGame(winArgs(data.path())).status, 0);
  const auto runMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  std::mt19937 rng(20);
  std::uniform_int_distribution<long long> when(0, std::max<long long>(runMs * 3 / 2, 20));
  long long lastScore = scoreIn(data.path());
  std::size_t lastHistory = 0;
  int killed = 0;
  TempDir logs;
  for (int round = 0; round < 40; ++round) {
    const pid_t pid = start(winArgs(data.path()), logs.path());
    std::this_thread::sleep_for(std::chrono::milliseconds(when(rng)));
    killed += ::kill(pid, SIGKILL) == 0;
    finish(pid);
    expectWholeTables(data.path());
    const long long score = scoreIn(data.path());
    EXPECT_GE(score, lastScore) << "round " << round;  // a win only adds here
    lastScore = score;
    const json board = parsed(data / "leaderboard.json");
    const std::size_t history = board["categories"].begin().value()["history"].size();
    EXPECT_GE(history, lastHistory);
    lastHistory = history;
    for (const auto& e : fs::directory_iterator(data.path()))
      EXPECT_EQ(e.path().filename().string().find(".corrupt"), std::string::npos)
          << e.path().filename();
  }
  EXPECT_GT(killed, 10);
  // The next full run clears what the kills left behind.
  ASSERT_EQ(runGame(winArgs(data.path())).status, 0);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data.path()))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"leaderboard.json", "level.json", "level.json.bak", "runs",
                                      "serviceGoogleScore.json", "serviceGoogleScore.json.bak"}));
  // The kept runs too: whole files under the names the game gives them, no temp left over.
  for (const auto& e : fs::directory_iterator(data / "runs")) {
    EXPECT_TRUE(lumidor::Runs::ownName(e.path().filename().string())) << e.path().filename();
    lumidor::RunFile run;
    std::string error;
    EXPECT_TRUE(lumidor::parseRun(eng::test::readFile(e.path()), run, error)) << error;
  }
}

// ---- Two games on one folder

TEST(BinaryFaults, ASecondGameOnTheFolderSaysSoOnceAndWritesNothing) {
  TempDir data, logs;
  // The first game sits in level 1, holding the folder.
  const pid_t first = start({"--headless", "--scene", "mundo01.fase1", "--frames", "2000000",
                             "--data-dir", data.path().string()},
                            logs.path());
  for (int i = 0; i < 500 && !fs::exists(data / "serviceGoogleScore.json"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::string level = readFile(data / "level.json");
  const std::string score = readFile(data / "serviceGoogleScore.json");

  const GameRun second = runGame(winArgs(data.path()));
  EXPECT_EQ(second.status, 0) << second.out << second.err;
  EXPECT_EQ(linesWith(second.err, "in use by another copy of the game"), 1) << second.err;
  EXPECT_EQ(linesWith(second.err, "cannot save"), 0) << second.err;
  EXPECT_EQ(readFile(data / "level.json"), level);
  EXPECT_EQ(readFile(data / "serviceGoogleScore.json"), score);
  EXPECT_FALSE(fs::exists(data / "leaderboard.json"));

  ::kill(first, SIGKILL);
  finish(first);
  // The folder is free once the first game is gone, even killed.
  const GameRun third = runGame(winArgs(data.path()));
  EXPECT_EQ(linesWith(third.err, "in use"), 0) << third.err;
  EXPECT_EQ(parsed(data / "level.json")[0][1], 1);
}

TEST(BinaryFaults, SixGamesAtOnceNeverTearAFile) {
  TempDir data;
  std::vector<std::unique_ptr<TempDir>> logs;
  std::vector<pid_t> pids;
  for (int i = 0; i < 6; ++i) {
    logs.push_back(std::make_unique<TempDir>());
    pids.push_back(start(winArgs(data.path()), logs.back()->path()));
  }
  for (const pid_t pid : pids) EXPECT_EQ(finish(pid), 0);
  for (const auto& l : logs) EXPECT_EQ(linesWith(readFile(*l / "out"), "cannot save"), 0);
  expectWholeTables(data.path());
  EXPECT_GT(scoreIn(data.path()), 0);
}

// ---- Special files named on the command line

TEST(BinaryFaults, AReplayThatIsNotARegularFileIsRefusedAtOnce) {
  TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  for (const std::string& replay :
       {dir.path().string(), std::string("/dev/zero"), (dir / "fifo").string()}) {
    const GameRun r =
        runGame({"--headless", "--data-dir", (dir / "data").string(), "--replay", replay});
    EXPECT_EQ(r.status, 2) << replay;
    EXPECT_EQ(linesWith(r.err, "replay: cannot open"), 1) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Without --frames a replay's last frame bounds the run.
  writeFile(dir / "late.replay", "1000000000 press right\n");
  const GameRun late = runGame({"--headless", "--data-dir", (dir / "data").string(), "--replay",
                                (dir / "late.replay").string()});
  EXPECT_EQ(late.status, 2);
}

TEST(BinaryFaults, ATraceThatCannotBeWrittenFailsTheRunWithOneLine) {
  TempDir dir;
  const GameRun full = runGame(
      {"--headless", "--frames", "5", "--data-dir", dir.path().string(), "--trace", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "trace: cannot write /dev/full: No space left on device\n");
}

struct StartCase {
  std::string name;
  /// After --headless --data-dir DIR/data; "DIR" stands for a fresh folder holding "file" (a
  /// plain file) and "bad.replay".
  std::vector<std::string> args;
  int status;
  std::string line;  ///< part of the one line on stderr
  bool plays;        ///< the run is played (a refused start creates nothing)
};
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartChecks : public ::testing::TestWithParam<StartCase> {};

// What the command line asks that cannot be done is said in one line on stderr, before the run
// when it can be told then: a refused start plays nothing and creates nothing.
TEST_P(StartChecks, SayOneLineAndARefusedStartCreatesNothing) {
  const StartCase& c = GetParam();
  TempDir dir;
  writeFile(dir / "file", "a plain file\n");
  writeFile(dir / "bad.replay", "1 jump\n");
  std::vector<std::string> args = {"--headless", "--data-dir", (dir / "data").string()};
  for (std::string a : c.args) {
    for (std::size_t at; (at = a.find("DIR")) != std::string::npos;)
      a.replace(at, 3, dir.path().string());
    args.push_back(a);
  }
  const GameRun r = runGame(args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "");
  // A played run has the scenes' own console lines besides.
  if (!c.plays) {
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  EXPECT_EQ(linesWith(r.err, c.line), 1) << r.err;
  EXPECT_EQ(fs::exists(dir / "data"), c.plays);
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  EXPECT_FALSE(fs::exists(dir / "file.d"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StartChecks,
    ::testing::Values(
        StartCase{"shotAfterTheLastFrame",
                  {"--screenshot", "100:DIR/x.png", "--frames", "30"},
                  1,
                  "screenshot: frame 100",
                  false},
        StartCase{"shotPastTheRunsEnd",
                  {"--screenshot", "2000:DIR/x.png"},
                  1,
                  "screenshot: frame 2000",
                  true},
        StartCase{"shotIntoAFile",
                  {"--screenshot", "2:DIR/file/x.png", "--frames", "3"},
                  1,
                  "screenshot: cannot write",
                  false},
        StartCase{"traceIntoAFolder",
                  {"--trace", "DIR", "--frames", "3"},
                  1,
                  "trace: cannot write",
                  false},
        StartCase{"traceWithoutItsFolder",
                  {"--trace", "DIR/no/such/t.jsonl", "--frames", "3"},
                  1,
                  "trace: cannot write",
                  false},
        StartCase{"recordIntoAFolder",
                  {"--record", "DIR", "--frames", "3"},
                  2,
                  "cannot write the recording",
                  false},
        StartCase{"unknownScene", {"--scene", "nope", "--frames", "3"}, 2, "unknown scene", false},
        StartCase{
            "badReplay", {"--replay", "DIR/bad.replay", "--frames", "3"}, 2, "replay:1:", false}),
    eng::test::PrintedName());

TEST(BinaryFaults, ADocumentsFolderThatCannotBeMadeIsOneLine) {
  TempDir dir;
  writeFile(dir / "file", "a plain file\n");
  // Boot saves the tables at once: each save fails, and that is not said again.
  const GameRun r = runGame({"--headless", "--data-dir", (dir / "file" / "docs").string(),
                             "--scene", "mapaFases", "--frames", "10"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_EQ(linesWith(r.err, "cannot be created"), 1) << r.err;
}

}  // namespace
}  // namespace eng
