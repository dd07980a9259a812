// Every level replay in tests/replays run the way CI and a player's bug report would: the game
// binary, headless, from the level's scene, with a trace. A replay takes part by its header:
//
//   # scene: mundo01.fase5
//   # expect: win            (win | defeat)
//   # frames: 900            (optional)
//   # data: NAME             (optional: tests/replays/data/NAME/* is the documents folder)
//
// Each must leave its level for the result screen exactly once, with the win or the defeat
// marking.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/SceneManager.h"
#include "game/scenes.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

struct ReplayCase {
  std::string name;   ///< file name without ".replay"
  std::string scene;  ///< where the run starts
  bool win = true;
  int frames = 900;
  std::string data;  ///< prepared documents folder, or empty
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.name; }

/// "# key: value" lines at the top of a replay (before its first action).
ReplayCase readHeader(const fs::path& file) {
  ReplayCase c;
  c.name = file.stem().string();
  std::ifstream in(file);
  std::string line;
  bool hasExpect = false;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] != '#') break;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string key = line.substr(1, colon - 1);
    std::string value = line.substr(colon + 1);
    const auto trim = [](std::string& s) {
      s.erase(0, s.find_first_not_of(" \t"));
      const auto end = s.find_first_of(" \t(#");
      if (end != std::string::npos) s.erase(end);
    };
    trim(key);
    trim(value);
    if (key == "scene") c.scene = value;
    if (key == "expect") {
      hasExpect = value == "win" || value == "defeat";
      c.win = value == "win";
    }
    if (key == "frames") c.frames = std::stoi(value);
    if (key == "data") c.data = value;
  }
  if (!hasExpect) c.scene.clear();
  return c;
}

std::vector<ReplayCase> levelReplays() {
  std::vector<ReplayCase> cases;
  for (const auto& entry : fs::directory_iterator(fs::path(LUMIDOR_TEST_DIR) / "replays")) {
    if (entry.path().extension() != ".replay") continue;
    ReplayCase c = readHeader(entry.path());
    if (!c.scene.empty()) cases.push_back(c);
  }
  std::sort(cases.begin(), cases.end(),
            [](const ReplayCase& a, const ReplayCase& b) { return a.name < b.name; });
  return cases;
}

TEST(LevelReplays, EveryLevelHasAWinningReplay) {
  const auto cases = levelReplays();
  TestGame t;
  registerScenes(t.game());
  std::vector<std::string> levels;
  for (int n = 1; n <= 13; ++n) levels.push_back("mundo01.fase" + std::to_string(n));
  levels.push_back("mundo01.fase13_2");
  for (int n = 1; n <= 15; ++n) levels.push_back("mundo02.fase" + std::to_string(n));
  for (const std::string& scene : levels) {
    if (!t.engine().scenes.has(scene)) continue;  // not built yet
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const ReplayCase& c) {
      return c.scene == scene && c.win;
    })) << scene;
  }
}

class LevelReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(LevelReplay, EndsOnTheResultScreen) {
  const ReplayCase& c = GetParam();
  TempDir dir;
  if (!c.data.empty()) {
    fs::copy(fs::path(LUMIDOR_TEST_DIR) / "replays" / "data" / c.data, dir.path(),
             fs::copy_options::recursive);
  }
  const auto trace = dir.path() / "trace.jsonl";
  const std::string cmd = std::string("'") + LUMIDOR_GAME_BINARY + "' --headless --frames " +
                          std::to_string(c.frames) + " --scene " + c.scene + " --data-dir '" +
                          dir.path().string() + "'" + " --replay '" + replayFile(c.name).string() +
                          "'" + " --trace '" + trace.string() + "' > /dev/null";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  // The result screens entered straight from the replay's level.
  std::ifstream in(trace);
  std::string line;
  std::string current;
  std::vector<nlohmann::json> results;
  while (std::getline(in, line)) {
    const auto e = nlohmann::json::parse(line);
    if (e.value("event", "") != "scene") continue;
    const std::string name = e.value("name", "");
    if (name == "reloadScene" && current == c.scene) results.push_back(e);
    current = name;
  }
  ASSERT_EQ(results.size(), 1u);
  const auto& record = results.front()["record"];
  EXPECT_EQ(record["status"], c.win ? "happy.png" : "angry.png");
  EXPECT_EQ(record["blockBtnNext"], !c.win);
}

INSTANTIATE_TEST_SUITE_P(Replays, LevelReplay, ::testing::ValuesIn(levelReplays()),
                         eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
