// World 2 around its levels: level files found by number, the progress grid's second row, the
// result screen's Next, the map's buttons and the end screen.

#include "game/levelFiles/world2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../../support/TestGame.h"
#include "../runs/runsFixture.h"
#include "engine/scene/Stage.h"
#include "game/classes/DisplayInfo.h"
#include "game/desktop/runs/Runs.h"
#include "game/screens/mapaFases.h"
#include "game/screens/reloadScene.h"

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::TestGame;

// The hero starts right above the goal and drops into it: a win without a single input.
constexpr const char* kDropIntoGoal =
    R"({"version": 1, "hero": {"x": 445, "y": 90}, "startBlock": null,
        "pieces": [{"piece": "goal"}, {"piece": "hero"}]})";

nlohmann::json gridRows(std::vector<int> row1, std::vector<int> row2) {
  row1.resize(15);
  row2.resize(15);
  return nlohmann::json::array({row1, row2, std::vector<int>(15)});
}

class World2 : public ::testing::Test {
 protected:
  World2() {
    // The game's pictures and sounds, and world 2 made of this test's files alone.
    fs::create_directory_symlink(fs::path(LUMIDOR_ASSET_DIR) / "img", assets / "img");
    fs::create_directory_symlink(fs::path(LUMIDOR_ASSET_DIR) / "sounds", assets / "sounds");
    fs::create_directories(folder());
  }
  fs::path folder() const { return world2Folder(assets.path()); }
  /// Writes the levels' files and boots, which registers world 2 from them.
  void boot(std::initializer_list<int> levels, const nlohmann::json& grid = nullptr) {
    for (int n : levels) test::writeText(world2File(folder(), n), kDropIntoGoal);
    if (!grid.is_null()) t.write("level.json", grid.dump());
    t.registerScene("test", [](eng::Group&, eng::Group&) {});
    t.boot("test");
  }
  void winLevel(int n) {
    t.gotoScene(world2Scene(n));
    ASSERT_EQ(t.sceneName(), world2Scene(n));
    ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 120));
  }
  void tapNext() {
    auto& screen = dynamic_cast<reloadScene&>(*t.engine().scenes.current());
    const eng::Bounds b = screen.nextButton->contentBounds();
    t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  std::vector<int> row(int world) {
    return nlohmann::json::parse(t.read("level.json"))[world - 1].get<std::vector<int>>();
  }
  /// Whether button i of world 2's map shows open and takes a touch.
  bool openOnMap(int i) {
    auto& map = dynamic_cast<mapaFases&>(*t.engine().scenes.current());
    const eng::Vec2 at = map.buttonCentre(i);
    std::vector<eng::DisplayObject*> hits;
    eng::Stage::hitTestAll(t.engine().stage.sceneGroup(), at.x, at.y, hits);
    auto* button = hits.empty() ? nullptr : dynamic_cast<eng::Image*>(hits.front());
    return button && button->file() == "img/unlocked02.png" && button->hasTouchListener();
  }

  TempDir assets;
  TestGame t{{.assetDir = assets.path()}};
};

TEST_F(World2, EachWinOpensTheNextButtonOfRowTwoAndNextLeadsThere) {
  boot({1, 2, 3}, gridRows({1}, {1}));
  winLevel(1);
  EXPECT_EQ(row(2), (std::vector<int>{1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(row(1), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // Level 1 is worth 160 and was won inside its first second.
  EXPECT_EQ(nlohmann::json::parse(t.read("serviceGoogleScore.json")), nlohmann::json::array({160}));
  tapNext();
  ASSERT_EQ(t.sceneName(), "mundo02.fase2");
  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 120));
  EXPECT_EQ(row(2), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // The best run is kept under the level's own name, for the map's watch badge and the ghost.
  EXPECT_TRUE(t.game().runs.best("mundo02.fase2"));
}

TEST_F(World2, TheMapOpensWhatRowTwoHoldsAndWorldOnesEndOpensTheFirst) {
  struct Case {
    const char* name;
    std::vector<int> row1, row2;
    std::vector<int> open;
  };
  const Case cases[] = {
      {"fresh grid", {1}, {}, {}},
      {"world 1 all but its end", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {}},
      // A file saved before world 2 had levels: row 2 all zeros, world 1 finished.
      {"old save, world 1 done", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {}, {1}},
      {"row 2 partly open", {1}, {1, 1, 1}, {1, 2, 3}},
  };
  boot({1, 2, 3, 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t.write("level.json", gridRows(c.row1, c.row2).dump());
    t.gotoScene("mapaFases2");
    for (int i = 1; i <= 15; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(openOnMap(i), std::count(c.open.begin(), c.open.end(), i) == 1);
    }
  }
}

TEST_F(World2, AMissingOrRefusedFileLeavesItsLevelLocked) {
  test::writeText(world2File(folder(), 4), R"({"version": 1})");
  boot({1, 3}, gridRows({1}, {1, 1, 1, 1}));
  EXPECT_EQ(registerWorld2(t.game(), folder()), 2);
  EXPECT_TRUE(t.logged("fase4.json': hero: missing"));
  // Levels are made out of order: a missing one, before a file or after the last, is simply
  // not made yet.
  EXPECT_FALSE(t.logged("no level file"));
  const std::size_t said = t.trace("log").size();
  t.gotoScene("mapaFases2");
  EXPECT_TRUE(openOnMap(1));
  EXPECT_FALSE(openOnMap(2));
  EXPECT_TRUE(openOnMap(3));
  EXPECT_FALSE(openOnMap(4));
  EXPECT_TRUE(t.logged("mundo02.fase2 is open but this game has no such level"));
  // The refused file's button shows, greyed; its line was said when the file was read, and
  // the map says only that level 2 is missing.
  const auto* refused = dynamic_cast<eng::Image*>(test::named(t, "unavailable.mundo02.fase4"));
  ASSERT_NE(refused, nullptr);
  EXPECT_EQ(refused->file(), "img/unlocked02.png");
  EXPECT_LT(refused->alpha(), 1.0f);
  EXPECT_EQ(t.trace("log").size(), said + 1);
}

TEST_F(World2, TheLastLevelLeadsToTheWorldsOwnEndScreen) {
  boot({15}, gridRows({1}, std::vector<int>(15, 1)));
  winLevel(15);
  // No button follows the last level: the row is as it was.
  EXPECT_EQ(row(2), std::vector<int>(15, 1));
  tapNext();
  ASSERT_EQ(t.sceneName(), "mundo02.fase16");
  const eng::Group& group = t.engine().stage.sceneGroup();
  EXPECT_EQ(dynamic_cast<const eng::Image&>(group.child(1)).file(), "img/world2/worldEnd.png");
}

TEST_F(World2, TheLevelsPauseOverlayReturnsToWorldTwosMap) {
  boot({1}, gridRows({1}, {1}));
  t.gotoScene("mundo02.fase1");
  t.game().displayInfo.showOverlay();
  t.frames(1);
  const eng::Bounds b = t.game().displayInfo.returnIcon->contentBounds();
  t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_EQ(t.sceneName(), "mapaFases2");
}

}  // namespace
}  // namespace lumidor
