// The editor scene as a player drives it: keys, the mouse, saving, test play and back.

#include "game/editor/editorScene.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../support/TestGame.h"
#include "game/levelFiles/levelFile.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/myLevels/proof.h"
#include "game/screens/mainMenu.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;
const fs::path kTests = LUMIDOR_TEST_DIR;

std::vector<nlohmann::json> scenes(const fs::path& trace) {
  std::vector<nlohmann::json> out;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    if (e["event"] == "scene") out.push_back(e);
  }
  return out;
}

int runGame(const std::string& args, const fs::path& err) {
  const std::string cmd = "timeout 60 '" + std::string(LUMIDOR_GAME_BINARY) + "' --headless " +
                          args + " >/dev/null 2>'" + err.string() + "'";
  const int raw = std::system(cmd.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// The whole way, through the game itself: the replay places a floor, a spiked wheel on its
// orbit and the goal, saves, test-plays and wins, and comes back to the editor. Then a fresh
// run plays the saved file with that win's kept run, and wins it.
TEST(EditorReplay, MakesALevelThatAFreshRunWinsWithTheTestPlay) {
  TempDir dir;
  const fs::path data = dir / "data";
  const int status = runGame("--scene editor --data-dir '" + data.string() + "' --replay '" +
                                 (kTests / "replays" / "editor-make-level.replay").string() +
                                 "' --trace '" + (dir / "made.jsonl").string() + "'",
                             dir / "err");
  ASSERT_EQ(status, 0) << readText(dir / "err");
  const auto made = scenes(dir / "made.jsonl");
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[1]["name"], kTestPlayScene);
  EXPECT_EQ(made[2]["name"], "reloadScene");
  EXPECT_EQ(made[2]["record"]["status"], "happy.png");
  EXPECT_EQ(made[3]["name"], kEditorScene);

  const fs::path saved = data / "levels" / "level1.json";
  std::string line;
  const auto plan = loadLevelFile(saved, LUMIDOR_ASSET_DIR, line);
  ASSERT_TRUE(plan) << line;
  std::size_t orbits = 0;
  for (const PlanPiece& p : plan->pieces) orbits += p.orbit.has_value();
  EXPECT_EQ(orbits, 1u);
  ASSERT_EQ(plan->settings.deadly.size(), 1u);
  // The win is kept beside the file as its proof.
  EXPECT_TRUE(proofHolds(readText(saved), saved));

  const int replayed =
      runGame("--data-dir '" + (dir / "fresh").string() + "' --level '" + saved.string() +
                  "' --replay '" + (data / "runs" / "run-000001.replay").string() + "' --trace '" +
                  (dir / "fresh.jsonl").string() + "'",
              dir / "err2");
  ASSERT_EQ(replayed, 0) << readText(dir / "err2");
  const auto fresh = scenes(dir / "fresh.jsonl");
  ASSERT_EQ(fresh.size(), 2u);
  EXPECT_EQ(fresh[1]["record"]["status"], "happy.png");
}

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override { t.boot(kEditorScene); }
  EditorScene& editor() {
    auto* e = dynamic_cast<EditorScene*>(t.engine().scenes.current());
    EXPECT_TRUE(e) << "not in the editor: " << t.sceneName();
    return *e;
  }
  const LevelPlan& level() { return editor().session().history.level(); }
  std::size_t pieces() { return level().pieces.size(); }
  TestGame t;
};

TEST_F(EditorTest, LeavingForTheMenuAndComingBackKeepsTheLevel) {
  const std::size_t blank = pieces();
  t.pressKey("enter");
  ASSERT_EQ(pieces(), blank + 1);
  t.pressKey("escape");
  ASSERT_EQ(t.sceneName(), "mainMenu");
  t.tap(mainMenu::kEditor.x, mainMenu::kEditor.y);
  ASSERT_EQ(t.sceneName(), kEditorScene);
  EXPECT_EQ(pieces(), blank + 1);
  t.pressKey("z");
  EXPECT_EQ(pieces(), blank);
}

TEST_F(EditorTest, ADragMovesAPieceAlongTheGridAsOneStepAndItsCornerResizesIt) {
  t.pressKey("e");
  t.pressKey("e");  // a box
  t.pressKey("enter");
  const std::size_t box = pieces() - 1;
  ASSERT_EQ(level().pieces[box].kind, PlanPiece::Kind::Box);
  t.touch(eng::TouchPhase::Began, 240, 160);
  t.frames(1);
  t.touch(eng::TouchPhase::Moved, 257, 171);
  t.frames(1);
  t.touch(eng::TouchPhase::Ended, 263, 174);
  t.frames(1);
  EXPECT_EQ(placeOf(level(), box).x, 260);
  EXPECT_EQ(placeOf(level(), box).y, 170);
  t.pressKey("z");
  EXPECT_EQ(placeOf(level(), box).x, 240);
  EXPECT_EQ(pieces(), box + 1);
  // Its corner handle (at 260, 180 now) resizes it, the opposite corner staying.
  t.touch(eng::TouchPhase::Began, 259, 181);
  t.frames(1);
  t.touch(eng::TouchPhase::Ended, 281, 188);
  t.frames(1);
  const eng::Bounds b = boundsOf(level(), box);
  EXPECT_EQ(b.xMin, 220);
  EXPECT_EQ(b.yMin, 140);
  EXPECT_EQ(b.xMax, 280);
  EXPECT_EQ(b.yMax, 190);
}

TEST_F(EditorTest, ASaveThatCannotBeMadeSaysSoAndLosesNothing) {
  t.write("levels", "in the way");  // the folder cannot be made
  t.pressKey("enter");
  t.pressKey("s");
  EXPECT_EQ(editor().session().status.rfind("Not saved", 0), 0u) << editor().session().status;
  EXPECT_FALSE(editor().session().savedVersion);
  EXPECT_TRUE(t.logged("cannot save"));
  fs::remove(t.file("levels"));
  t.pressKey("s");
  EXPECT_EQ(editor().session().savedVersion, editor().session().history.version());
  std::string line;
  const auto plan = loadLevelFile(t.file("levels/level1.json"), LUMIDOR_ASSET_DIR, line);
  ASSERT_TRUE(plan) << line;
  EXPECT_EQ(plan->pieces.size(), pieces());
}

TEST_F(EditorTest, ALevelIsRenamedByTypingButNeverOverAnother) {
  fs::create_directories(t.file("levels"));
  t.write("levels/taken.json", "{}");
  auto type = [&](const std::string& keys) {
    t.pressKey("f2");
    for (char c : keys) t.pressKey(std::string(1, c));
    t.pressKey("enter");
  };
  type("taken");
  EXPECT_EQ(editor().session().status, "taken is taken");
  EXPECT_EQ(editor().session().name, "level1");
  t.pressKey("f2");
  for (const char* k : {"j", "u", "m", "p", "x", "backspace", "-"}) t.pressKey(k);
  t.key("left_shift", eng::KeyPhase::Down);
  t.pressKey("-");
  t.key("left_shift", eng::KeyPhase::Up);
  t.pressKey("2");
  t.pressKey("enter");
  EXPECT_EQ(editor().session().name, "jump-_2");
  t.pressKey("s");
  EXPECT_TRUE(t.exists("levels/jump-_2.json"));
  // Escape while typing keeps the name and stays in the editor.
  t.pressKey("f2");
  t.pressKey("q");
  t.pressKey("escape");
  EXPECT_EQ(t.sceneName(), kEditorScene);
  EXPECT_EQ(editor().session().name, "jump-_2");
}

// From the cursor, over nothing: the hero starts there and falls, and the result screen's
// Next still leads back to the editor.
TEST_F(EditorTest, ALostTestPlayFromTheCursorLeadsBackToTheEditor) {
  for (int i = 0; i < 5; ++i) t.pressKey("down");
  t.pressKey("g");
  ASSERT_EQ(t.sceneName(), kTestPlayScene);
  const auto* play = dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
  ASSERT_TRUE(play && play->hero());
  EXPECT_EQ(play->hero()->x(), 240);
  EXPECT_NEAR(play->hero()->y(), 210, 1);
  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }));
  t.pressKey("enter");  // the focus starts on Next
  ASSERT_EQ(t.sceneName(), kEditorScene);
  EXPECT_EQ(editor().session().status, "Lost the test play");
}

}  // namespace
}  // namespace lumidor::test
