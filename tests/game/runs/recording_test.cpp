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
#include "engine/system/Trace.h"
#include "game/desktop/runs/runFile.h"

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

  // A recording that fails as it is written costs one line, not the run; one into a folder
  // that is not there is refused before the run.
  EXPECT_EQ(runBinary(run("mundo01.fase2", dir / "c", replayFile("fase2-win"), dir / "c.jsonl",
                          "--record /dev/full")),
            0);
  EXPECT_TRUE(fs::exists(dir / "c" / "level.json"));
  EXPECT_EQ(runBinary(run("mundo01.fase2", dir / "d", replayFile("fase2-win"), dir / "d.jsonl",
                          "--record '" + (dir / "no" / "such" / "dir.replay").string() + "'")),
            2);
  EXPECT_FALSE(fs::exists(dir / "d"));
}

/// Level 1 played by a keyboard and a mouse, through the same calls the window makes.
void playLevel1ByKeysAndMouse(TestGame& t) {
  eng::Engine& e = t.engine();
  struct Step {
    int frame;
    const char* key;  // null: a mouse tap on the jump button
    eng::KeyPhase phase;
  };
  const Step steps[] = {{40, "right", eng::KeyPhase::Down},  {50, "up", eng::KeyPhase::Down},
                        {51, "up", eng::KeyPhase::Up},       {66, "right", eng::KeyPhase::Up},
                        {80, "d", eng::KeyPhase::Down},      {82, nullptr, eng::KeyPhase::Down},
                        {119, nullptr, eng::KeyPhase::Down}, {155, "d", eng::KeyPhase::Up}};
  int frame = 0;
  for (const Step& s : steps) {
    t.frames(s.frame - 1 - frame);
    frame = s.frame - 1;
    if (s.key) {
      e.playerKey(s.key, s.phase);
    } else {
      e.playerTouch(eng::TouchPhase::Began, 420, 280, 1);
      t.frames(1);
      e.playerTouch(eng::TouchPhase::Ended, 420, 280, 1);
      ++frame;
    }
  }
  t.frames(60);
  // R gives the play up and starts the level again.
  e.playerKey("r", eng::KeyPhase::Down);
  e.playerKey("r", eng::KeyPhase::Up);
  t.frames(5);
}

TEST(Recording, APlayByKeysAndMouseIsKeptAndReplaysToTheSameTrace) {
  TestGame t;
  t.boot("mundo01.fase1");
  playLevel1ByKeysAndMouse(t);
  // The play was given up: the level started again and the first play is kept.
  ASSERT_EQ(t.trace("scene").size(), 2u);
  const fs::path kept = t.file("runs/run-000001.replay");
  ASSERT_TRUE(fs::exists(kept));
  RunFile file;
  std::string error;
  ASSERT_TRUE(parseRun(readText(kept), file, error)) << error;
  EXPECT_EQ(file.info.scene, "mundo01.fase1");
  EXPECT_FALSE(file.info.win);
  EXPECT_EQ(file.ghost.size(), file.info.time);
  const std::string text = readText(kept);
  for (const char* line : {"\n40 key right down\n", "\n80 key d down\n",
                           "\n82 touch began 420 280 1\n", "\n83 touch ended 420 280 1\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line;

  // The same play again from its file, in a fresh game: the same trace, event for event.
  TestGame again;
  ASSERT_TRUE(again.engine().loadReplay(kept, error)) << error;
  again.boot("mundo01.fase1");
  again.frames(static_cast<int>(t.engine().frame()));
  EXPECT_EQ(again.engine().trace.events(), t.engine().trace.events());
}

}  // namespace
}  // namespace lumidor::test
