// Every level replay run the way CI and a player's bug report would: the game binary, headless,
// from the level's scene, with a trace. Each must end on the result screen with its outcome.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

// `scene` is used twice: the game is started in it, and the result record must name it again as
// `actualPhase`.
struct ReplayCase {
  const char* replay;
  const char* scene;
  const char* status;  ///< what the result screen is handed
};
void PrintTo(const ReplayCase& c, std::ostream* os) { *os << c.replay; }

class LevelReplay : public ::testing::TestWithParam<ReplayCase> {};

TEST_P(LevelReplay, EndsOnTheResultScreen) {
  const ReplayCase& c = GetParam();
  // The trace and the game's data go into a temporary directory, so the run does not use the
  // player's usual data.
  TempDir dir;
  const auto trace = dir.path() / "trace.jsonl";
  // The paths are quoted because the shell would split them at spaces. The 900 frames are a limit
  // the replay has to meet: it must reach the result screen within them.
  const std::string cmd = std::string("'") + LUMIDOR_GAME_BINARY + "' --headless --frames 900" +
                          " --scene " + c.scene + " --data-dir '" + dir.path().string() + "'" +
                          " --replay '" + replayFile(c.replay).string() + "'" + " --trace '" +
                          trace.string() + "' > /dev/null";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status and not the exit code itself. WEXITSTATUS has a meaning only
  // once WIFEXITED holds, so the order of the two checks matters.
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  std::ifstream in(trace);
  std::string line;
  nlohmann::json result;
  int results = 0;
  while (std::getline(in, line)) {
    const auto e = nlohmann::json::parse(line);
    // The trace holds one JSON object to a line. The defaults let an entry without an event or a
    // name pass by, where plain access would not do.
    if (e.value("event", "") == "scene" && e.value("name", "") == "reloadScene") {
      result = e;
      ++results;
    }
  }
  // None would mean that the level did not end within the frames given, and two that it ended
  // twice.
  ASSERT_EQ(results, 1);
  EXPECT_EQ(result["record"]["actualPhase"], c.scene);
  EXPECT_EQ(result["record"]["status"], c.status);
  // The flag must be true for "angry.png" and false for "happy.png". Wrapping the status in a
  // std::string compares the text, where two bare pointers would compare addresses.
  EXPECT_EQ(result["record"]["blockBtnNext"], std::string(c.status) == "angry.png");
}

// The first three levels have one winning and one losing replay each. Both replays of the fourth
// end in "happy.png".
INSTANTIATE_TEST_SUITE_P(Levels, LevelReplay,
                         ::testing::Values(ReplayCase{"fase1-win", "mundo01.fase1", "happy.png"},
                                           ReplayCase{"fase1-fall", "mundo01.fase1", "angry.png"},
                                           ReplayCase{"fase2-win", "mundo01.fase2", "happy.png"},
                                           ReplayCase{"fase2-spike", "mundo01.fase2", "angry.png"},
                                           ReplayCase{"fase3-win", "mundo01.fase3", "happy.png"},
                                           ReplayCase{"fase3-saw", "mundo01.fase3", "angry.png"},
                                           ReplayCase{"fase4-win", "mundo01.fase4", "happy.png"},
                                           ReplayCase{"fase4-spring", "mundo01.fase4",
                                                      "happy.png"}),
                         eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
