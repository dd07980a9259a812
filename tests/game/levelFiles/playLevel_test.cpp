// lumidor --level FILE through the real binary: a good file plays to the usual result screen,
// a bad one is one line naming the file and the field, exit status 2, and nothing created.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Headless.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using eng::test::readFile;
using eng::test::TempDir;
using eng::test::writeFile;

// The tests run the game binary through the shell, with level, data folder and logs in temporary
// folders, and judge it from outside: by exit status, by the text on stderr, and by the trace and
// files it leaves behind. play() builds the command for runs that name a level; the recording test
// builds its own, because there the level must come from the recording alone.
const fs::path kTests = LUMIDOR_TEST_DIR;

// A status of -1 means the process did not exit normally. Real exit statuses run from 0 to 255, so
// it can match no expected value.
struct Outcome {
  int status = -1;
  std::string err;
};

// The level and data paths are quoted here, but more is pasted in as it stands, so callers quote
// any path inside it. The stderr file gets a folder of its own, which leaves the data path
// untouched for tests that check nothing was created there. A run that hangs is ended by timeout
// after 60 seconds with status 124, which fails checks for 0 and for 2 alike.
Outcome play(const fs::path& level, const fs::path& data, const std::string& more = "") {
  TempDir logs;
  const std::string cmd = "timeout 60 '" + std::string(LUMIDOR_GAME_BINARY) +
                          "' --headless --frames 700 --data-dir '" + data.string() + "' --level '" +
                          level.string() + "' " + more + " >/dev/null 2>'" +
                          (logs / "err").string() + "'";
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // hence the macros below.
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(logs / "err")};
}

TEST(PlayLevel, AFileLevelWinsToTheResultScreenAndLeadsToTheMenu) {
  TempDir dir;
  const fs::path trace = dir / "trace.jsonl";
  const Outcome run = play(kTests / "levels" / "fase7.json", dir / "data",
                           "--replay '" + (kTests / "replays" / "fase7-win.replay").string() +
                               "' --trace '" + trace.string() + "'");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<nlohmann::json> scenes;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    // The trace holds one JSON object per line and other kinds of event too; only scene changes
    // are kept, in the order they happened.
    if (e["event"] == "scene") scenes.push_back(e);
  }
  // Exactly two scenes means the run stays on the result screen. Where Retry and Next lead is
  // therefore read from the record, not by pressing them.
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "levelFile");
  EXPECT_EQ(scenes[1]["name"], "reloadScene");
  const auto& record = scenes[1]["record"];
  EXPECT_EQ(record["status"], "happy.png");
  // Retry plays the file again, Next goes to the menu as Menu does.
  EXPECT_EQ(record["actualPhase"], "levelFile");
  EXPECT_EQ(record["nextPhase"], "mainMenu");
  // The play is kept; a file level has no best run of world 1's.
  EXPECT_TRUE(fs::exists(dir / "data" / "runs" / "run-000001.replay"));
  EXPECT_FALSE(fs::exists(dir / "data" / "runs" / "best-levelFile.replay"));
}

struct BadFile {
  const char* name;
  std::string text;  ///< written as the level file
  std::string says;  ///< what the one line ends with
};

TEST(PlayLevel, ABadFileIsOneLineAndStatusTwo) {
  const std::string base = readFile(kTests / "levels" / "fase7.json");
  // Changes the first match only. If the text is not found, find gives npos and replace throws, so
  // an edit to fase7.json that removes it breaks the test loudly instead of testing an unchanged
  // file.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = base;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  // Each case is refused for a different reason. 1e300 is valid JSON but far beyond 10000. The
  // huge file is 614400 spaces, over the limit of 524288 and not valid JSON either, so its message
  // shows that size is judged before content.
  const BadFile cases[] = {
      {"not JSON", base.substr(0, base.size() / 2), ": not valid JSON"},
      {"missing picture", replaced("img/fase6/grade.png", "img/fase6/nope.png"),
       ": pieces[13].file: no such picture 'img/fase6/nope.png'"},
      {"out of range", replaced("\"x\": 420, \"y\": 102", "\"x\": 420, \"y\": 1e300"),
       ": pieces[9].y: out of range (-10000 to 10000)"},
      {"huge", std::string(600 * 1024, ' '), ": larger than 524288 bytes"},
  };
  for (const BadFile& c : cases) {
    TempDir dir;
    writeFile(dir / "level.json", c.text);
    const Outcome run = play(dir / "level.json", dir / "data");
    EXPECT_EQ(run.status, 2) << c.name;
    const std::string line = "lumidor: '" + (dir / "level.json").string() + "'" + c.says + "\n";
    // The whole of stderr must equal the line, so an extra warning fails the case too.
    EXPECT_EQ(run.err, line) << c.name;
    EXPECT_FALSE(fs::exists(dir / "data")) << c.name << ": a refused start creates nothing";
  }
}

TEST(PlayLevel, NotAFileIsOneLineAndStatusTwo) {
  TempDir dir;
  fs::create_directory(dir / "folder.json");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
  ASSERT_EQ(::mkfifo((dir / "fifo.json").c_str(), 0600), 0);
  for (const char* name : {"missing.json", "folder.json", "fifo.json"}) {
    const Outcome run = play(dir / name, dir / "data");
    EXPECT_EQ(run.status, 2) << name;  // never a hang on the FIFO
    // Position 0 anchors the prefix to the start of the output. The reason after it is left open,
    // and the newline count below holds it to one line.
    EXPECT_EQ(run.err.find("lumidor: '" + (dir / name).string() + "': "), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

// A recording made while playing a file names it, so it replays on its own; once the file is
// gone, the replay is one line and status 2.
TEST(PlayLevel, ARecordingOfAFileLevelPlaysTheFileAgain) {
  TempDir dir;
  fs::copy_file(kTests / "levels" / "fase7.json", dir / "level.json");
  const fs::path recording = dir / "win.replay";
  const Outcome recorded = play(dir / "level.json", dir / "data",
                                "--replay '" + (kTests / "replays" / "fase7-win.replay").string() +
                                    "' --record '" + recording.string() + "'");
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  // Runs without --level and with a fresh data folder, so the recording is the only thing that can
  // lead to the level.
  const auto replayAlone = [&](const fs::path& trace) {
    const std::string cmd = "timeout 60 '" + std::string(LUMIDOR_GAME_BINARY) +
                            "' --headless --frames 700 --data-dir '" + (dir / "again").string() +
                            "' --replay '" + recording.string() + "' --trace '" + trace.string() +
                            "' >/dev/null 2>'" + (dir / "err").string() + "'";
    const int raw = std::system(cmd.c_str());
    return Outcome{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(dir / "err")};
  };
  const Outcome again = replayAlone(dir / "trace.jsonl");
  ASSERT_EQ(again.status, 0) << again.err;
  // This is a search in the raw trace text, so it relies on the trace being written without spaces
  // around the colon.
  EXPECT_NE(readFile(dir / "trace.jsonl").find("\"status\":\"happy.png\""), std::string::npos);

  fs::remove(dir / "level.json");
  const Outcome gone = replayAlone(dir / "trace2.jsonl");
  EXPECT_EQ(gone.status, 2);
  // The message must show the absolute path, whatever form --level was given.
  EXPECT_EQ(gone.err,
            "lumidor: '" + fs::absolute(dir / "level.json").string() + "': no such file\n");
}

TEST(PlayLevel, LevelAndSceneCannotGoTogether) {
  TempDir dir;
  const Outcome run = play(kTests / "levels" / "fase7.json", dir / "data", "--scene mainMenu");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("--level and --scene"), std::string::npos) << run.err;
}

}  // namespace
