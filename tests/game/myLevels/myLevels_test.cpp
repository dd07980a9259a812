// The My levels page: it lists the player's finished levels (and shows a bad file greyed, with
// one line), plays them as the game's own levels with their best runs kept in runs/.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/system/Trace.h"
#include "game/myLevels/levelName.h"
#include "game/myLevels/myLevelPlace.h"
#include "game/myLevels/myLevelsShelf.h"
#include "game/myLevels/proof.h"
#include "myLevelsFixture.h"
#include "support/RefusedWrites.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

/// "levels/NAME.json" holding level 7, won by its maker in test play.
fs::path finishedLevel(const fs::path& data, const std::string& name) {
  const fs::path file = putLevel(data, name, level7Text());
  auto t = testPlay(data, file, "fase7-win");
  std::string why;
  EXPECT_TRUE(recordProof(t->game(), file, t->game().runs.lastRun(), why)) << why;
  return file;
}

std::vector<std::string> logLines(TestGame& t) {
  std::vector<std::string> lines;
  for (const auto& e : t.trace("log")) lines.push_back(e["text"]);
  return lines;
}

TEST(MyLevels, FinishedLevelsAreListedUnfinishedOnesNotAndABadFileGreyed) {
  TempDir data;
  finishedLevel(data.path(), "seven");
  putLevel(data.path(), "draft", level7Text());  // never won: not finished
  const std::string broken = level7Text().substr(0, 300);
  putLevel(data.path(), "broken", broken);
  const auto before = snapshot(data.path() / "levels");

  TestGame t(TestGameOptions{.dataDir = data.path()});
  t.boot("myLevels");
  eng::DisplayObject* seven = named(t, "level.mylevels.seven");
  ASSERT_NE(seven, nullptr);
  EXPECT_TRUE(seven->hasTouchListener());
  EXPECT_EQ(named(t, "level.mylevels.draft"), nullptr);
  eng::DisplayObject* bad = named(t, "level.mylevels.broken");
  ASSERT_NE(bad, nullptr);
  EXPECT_FALSE(bad->hasTouchListener());
  EXPECT_FALSE(bad->focusable);

  // One line for the bad file, naming it and what is wrong; nothing else said, nothing lost.
  const auto lines = logLines(t);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("broken.json'"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("not valid JSON"), std::string::npos) << lines[0];
  t.frames(5);
  EXPECT_EQ(snapshot(data.path() / "levels"), before);

  // The listed level plays from its button.
  t.tap(seven->x(), seven->y());
  t.frames(2);
  EXPECT_EQ(t.sceneName(), "mylevels.seven");
}

TEST(MyLevels, AWinKeepsABestRunUnderTheFilesNameAndNextComesBack) {
  TempDir data;
  const fs::path file = finishedLevel(data.path(), "seven");
  {
    TestGame t(TestGameOptions{.dataDir = data.path()});
    const auto shelf = shelveLevels(data.path() / "levels", t.engine().options.assetDir);
    ASSERT_EQ(shelf.size(), 1u);
    ASSERT_TRUE(shelf[0].plan);
    registerMyLevel(t.game(), shelf[0].scene, *shelf[0].plan);
    std::string error;
    ASSERT_TRUE(t.engine().loadReplay(replayFile("fase7-win"), error)) << error;
    t.boot("mylevels.seven");
    ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 1500));
    const auto record = t.trace("scene").back()["record"];
    EXPECT_EQ(record["status"], "happy.png");
    EXPECT_EQ(record["actualPhase"], "mylevels.seven");  // Retry
    EXPECT_EQ(record["nextPhase"], "myLevels");
  }
  const RunFile best = readRunFile(data.path() / "runs" / "best-mylevels.seven.replay");
  EXPECT_EQ(best.info.scene, "mylevels.seven");
  EXPECT_TRUE(best.info.win);
  EXPECT_FALSE(best.ghost.empty());

  // The page shows its time and its best run to watch.
  TestGame t(TestGameOptions{.dataDir = data.path()});
  t.boot("myLevels");
  EXPECT_NE(named(t, "best.mylevels.seven"), nullptr);
  eng::DisplayObject* watch = named(t, "watch.mylevels.seven");
  ASSERT_NE(watch, nullptr);

  // Watched from there, the back key leaves it for the page it was watched from.
  t.tap(watch->x(), watch->y());
  ASSERT_TRUE(t.runUntil([&] { return t.game().runs.watching(); }, 10));
  t.frames(20);
  t.engine().playerKey("escape", eng::KeyPhase::Down);
  t.engine().playerKey("escape", eng::KeyPhase::Up);
  EXPECT_TRUE(t.runUntil([&] { return t.sceneName() == "myLevels"; }, 10)) << t.sceneName();
}

TEST(MyLevels, AFolderThatRefusesTheProofGivesOneLineAndKeepsTheLevel) {
  TempDir data;
  const fs::path file = putLevel(data.path(), "seven", level7Text());
  auto t = testPlay(data.path(), file, "fase7-win");
  const std::size_t said = logLines(*t).size();
  bool kept = true;
  {
    eng::test::RefusedWrites refused;
    kept = recordProof(t->game(), file, t->game().runs.lastRun());
  }
  EXPECT_FALSE(kept);
  const auto lines = logLines(*t);
  ASSERT_EQ(lines.size(), said + 1);
  EXPECT_NE(lines.back().find("seven.json"), std::string::npos) << lines.back();
  EXPECT_EQ(readText(file), level7Text());
  EXPECT_FALSE(fs::exists(proofPath(file)));
}

TEST(MyLevels, WorldOnesMapLeadsToThePage) {
  TestGame t;
  t.boot("mapaFases");
  eng::DisplayObject* button = named(t, "myLevels");
  ASSERT_NE(button, nullptr);
  t.tap(button->x(), button->y());
  t.frames(1);
  EXPECT_EQ(t.sceneName(), "myLevels");
  // An empty shelf says so, and the back arrow returns.
  t.key("escape");
  t.frames(2);
  EXPECT_EQ(t.sceneName(), "mapaFases");
}

struct SceneName {
  const char* file;
  std::string scene;
};

TEST(MyLevels, ALevelsSceneIsMadeFromItsFileNameAlone) {
  const SceneName cases[] = {
      {"levels/jump_over.json", "mylevels.jump_over"},
      {"levels/a.json", "mylevels.a"},
      {"levels/readme.txt", ""},
      {"levels/.json", ""},
  };
  for (const SceneName& c : cases) EXPECT_EQ(myLevelScene(c.file), c.scene) << c.file;
  // Other characters, or a long name: cut to safe ones, told apart by a hash of the whole name.
  for (const char* file : {"levels/My Level!.json", "levels/../../etc/passwd.json",
                           "levels/a_very_long_name_for_a_level_indeed.json"}) {
    const std::string scene = myLevelScene(file);
    EXPECT_EQ(scene.rfind("mylevels.", 0), 0u) << file;
    EXPECT_FALSE(Runs::bestName(scene).empty()) << file << " -> " << scene;
  }
  EXPECT_NE(myLevelScene("levels/My Level!.json"), myLevelScene("levels/My Level?.json"));
}

}  // namespace
}  // namespace lumidor::test
