// A scrolling level file: the camera follows the hero through its layers at their ratios,
// clamped to its bounds; pieces outside the layers stay where the screen is.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/levelFiles/fileLevel.h"
#include "game/mundo01/levelSkeleton.h"
#include "support/TestGame.h"

namespace lumidor::test {
namespace {

// A long floor, the hero on it, a stone in the slow back layer, the goal far to the right.
const std::string kScrolling = R"({
  "version": 1,
  "hero": {"x": 200, "y": 280},
  "startBlock": null,
  "goal": {"x": 1400, "y": 280},
  "camera": {"parallax": [1, 0.5], "bounds": {"xMin": 240, "xMax": 1260, "yMin": 160,
             "yMax": 160}},
  "pieces": [
    {"piece": "camera"},
    {"piece": "picture", "file": "img/pedra.png", "w": 30, "h": 10, "x": 300, "y": 100,
     "layer": 2},
    {"piece": "box", "left": 0, "top": 290, "w": 1500, "h": 10, "layer": 1},
    {"piece": "goal", "layer": 1},
    {"piece": "hero", "layer": 1}
  ]
})";

TEST(ScrollingLevel, TheViewFollowsTheHeroThroughItsLayers) {
  TestGame t;
  LevelFileError error;
  const auto exists = [&](std::string_view file) {
    return std::filesystem::is_regular_file(t.engine().options.assetDir / file);
  };
  const auto plan = parseLevelFile(kScrolling, exists, error);
  ASSERT_TRUE(plan) << error.field << ": " << error.why;
  t.registerScene("scrolling", [plan = *plan](Game& g) {
    return makeFileLevel(g, plan, {.sceneName = "scrolling", .nextPhase = "mainMenu"});
  });
  t.boot("scrolling");
  const auto* level = dynamic_cast<const LevelSkeleton*>(t.engine().scenes.current());
  ASSERT_TRUE(level && level->hero());
  eng::DisplayObject& hero = *level->hero();
  eng::Group* front = hero.parent();
  ASSERT_TRUE(front && front->parent());
  eng::Group& view = *front->parent();
  ASSERT_EQ(view.numChildren(), 8);
  eng::DisplayObject& back = view.child(6);  // layer 2, drawn second from the front

  // Held right, the hero walks past the left bound; the view keeps him at the screen's centre.
  t.key("right");
  t.frames(90);
  const float x = hero.x();
  ASSERT_GT(x, 300);
  EXPECT_FLOAT_EQ(front->x(), 240 - x);
  EXPECT_FLOAT_EQ(back.x(), (240 - x) * 0.5f);
  EXPECT_FLOAT_EQ(front->y(), 0);  // the bounds hold the view's height
}

TEST(ScrollingLevel, ALayerNeedsTheCameraBeforeIt) {
  const auto any = [](std::string_view) { return true; };
  LevelFileError error;
  std::string text = kScrolling;
  text.replace(text.find(R"({"piece": "camera"},)"), 20, "");
  text.replace(text.find(R"("pieces": [)"), 11, R"("pieces": [{"piece": "camera"}, )");
  EXPECT_TRUE(parseLevelFile(text, any, error)) << error.field << ": " << error.why;

  std::string late = kScrolling;
  late.replace(late.find(R"({"piece": "camera"},)"), 20, "");
  late.replace(late.find(R"({"piece": "hero", "layer": 1})"), 29,
               R"({"piece": "hero", "layer": 1}, {"piece": "camera"})");
  EXPECT_FALSE(parseLevelFile(late, any, error));
  EXPECT_EQ(error.field, "pieces[0].layer");

  std::string none = kScrolling;
  none.replace(none.find(R"("camera": {)"), 0, R"("cameraX": 1, )");
  EXPECT_FALSE(parseLevelFile(none, any, error));
  EXPECT_EQ(error.field, "cameraX");
}

}  // namespace
}  // namespace lumidor::test
