// A run is recorded as a replay, whatever it was played with, and that replay plays it again
// frame for frame: the same trace.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../mundo01/levelFixture.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

int runBinary(const std::string& args) {
  const std::string cmd = std::string("'") + LUMIDOR_GAME_BINARY + "' " + args + " > /dev/null";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string run(const std::string& scene, const fs::path& data, const fs::path& replay,
                const fs::path& trace, const std::string& more = "") {
  return "--headless --frames 700 --scene " + scene + " --data-dir '" + data.string() +
         "' --replay '" + replay.string() + "' --trace '" + trace.string() + "' " + more;
}

TEST(Recording, RecordOfAnyRunReplaysToTheSameTrace) {
  TempDir dir;
  const fs::path rec = dir / "rec.replay";
  ASSERT_EQ(runBinary(run("mundo01.fase2", dir / "a", replayFile("fase2-win"), dir / "a.jsonl",
                          "--record '" + rec.string() + "'")),
            0);
  const std::string text = readText(rec);
  EXPECT_EQ(text.rfind("# scene: mundo01.fase2\n# version: ", 0), 0u) << text;
  EXPECT_NE(text.find("\n# seed: 1\n# frames: 700\n"), std::string::npos);
  ASSERT_EQ(runBinary(run("mundo01.fase2", dir / "b", rec, dir / "b.jsonl")), 0);
  EXPECT_EQ(readText(dir / "a.jsonl"), readText(dir / "b.jsonl"));

  // A recording that cannot be written costs one line, not the run.
  EXPECT_EQ(runBinary(run("mundo01.fase2", dir / "c", replayFile("fase2-win"), dir / "c.jsonl",
                          "--record '" + (dir / "no" / "such" / "dir.replay").string() + "'")),
            0);
}

}  // namespace
}  // namespace lumidor::test
