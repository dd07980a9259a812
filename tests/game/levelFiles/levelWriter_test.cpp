// A level plan written back to a file reads back as the same plan: every field the format has,
// away from its default, comes out as it went in, and defaults are left out.

#include "game/levelFiles/levelWriter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "support/Headless.h"

namespace lumidor::test {
namespace {

// Each test sends level text through parseLevelFile into a LevelPlan and then through
// writeLevelFile back into text. The results are compared at the level that matters: as JSON trees
// where layout is free, as plans where one thing can be spelled two ways, and as exact text where
// the spelling itself is tested. This picture check accepts every name, so invented files such as
// img/a.png pass without assets on disk.
bool anyPicture(std::string_view) { return true; }

// A refused text fails the test with the field and the reason, but does not stop it. The empty
// plan returned then keeps the caller from dereferencing an empty optional, so later mismatches in
// the same test may only be echoes of this one.
LevelPlan parsed(const std::string& text) {
  LevelFileError error;
  auto plan = parseLevelFile(text, anyPicture, error);
  EXPECT_TRUE(plan) << error.field << ": " << error.why << "\n" << text;
  return plan ? *plan : LevelPlan{};
}

// Every field at a value of its own, written as the writer writes it (defaults left out).
constexpr const char* kEveryField = R"({
  "version": 1,
  "sky": {"color": [1, 2, 3, 4], "left": -10, "top": 5, "w": 600, "h": 300},
  "clouds": [{"left": 1, "top": 2, "alpha": 70, "w": 40, "h": 15, "radius": 3}, {"left": 7, "top": 8}],
  "hero": {"x": 10.5, "y": 40},
  "startBlock": {"x": 3, "y": 130},
  "goal": {"x": 215, "y": 240},
  "rocks": [{"x": 100, "y": 120}],
  "deadly": [{"tag": "rodaEsp", "tweens": "clear"}, {"tag": "fire", "death": "plain", "tweens": "freeze"},
             {"tag": "water", "death": "silent"}, {"tag": "fish", "death": "silent"},
             {"tag": "ballWater", "death": "silent"}],
  "camera": {"parallax": [1, 0.5, 0.25], "bounds": {"xMin": 240, "xMax": 1260, "yMin": 160, "yMax": 170}, "damping": 4},
  "pieces": [
    {"piece": "camera"},
    {"piece": "rocks", "layer": 2},
    {"piece": "goal", "layer": 1},
    {"piece": "picture", "file": "img/a.png", "w": 14, "h": 14.5, "x": 132, "y": 112, "tag": "rodaEsp",
     "body": {"type": "dynamic", "density": 2, "friction": 0.7, "bounce": 0.1, "radius": 6, "fixedRotation": true},
     "scale": 0.7, "rotation": -90, "orbit": {"x": 102, "y": 112, "rx": -30, "ry": 30, "kx": 5, "ky": 4,
     "px": -3.141592653589793, "py": 0.5, "spin": 8}, "layer": 1},
    {"piece": "picture", "file": "img/b.png", "w": 43, "h": 67, "x": 225, "y": 195, "body": {}, "gate": true,
     "chain": [{"time": 1000, "x": 5, "y": 200, "rotation": 45, "alpha": 0.5, "delay": 250}, {"time": 1000}]},
    {"piece": "box", "left": 52, "top": 71, "w": 42, "h": 10, "tag": "blockInit", "radius": 2},
    {"piece": "box", "left": 1, "top": 2, "w": 3, "h": 4, "body": null},
    {"piece": "box", "left": 1, "top": 2, "w": 3, "h": 4, "body": {"friction": 0}},
    {"piece": "key", "x": 420, "y": 102, "layer": 3},
    {"piece": "spike", "x": 122, "y": 200, "tag": "esp2", "bob": {"y": 90, "k": 5, "reach": -20}},
    {"piece": "spike", "x": 12, "y": 20},
    {"piece": "saw", "x": 170, "y": 180, "orbit": {"x": 100, "y": 180, "rx": 70, "kx": 5, "spin": 6}},
    {"piece": "saw", "x": 10, "y": 18},
    {"piece": "crumblingRock", "x": 580, "y": 150, "ms": 300},
    {"piece": "crumblingRock", "x": 58, "y": 15},
    {"piece": "fireball", "x": 60, "y": 160, "leap": 370, "stroke": 3, "fromWater": true},
    {"piece": "fireball", "x": 6, "y": 16},
    {"piece": "waterFloor", "left": -50, "top": 270, "w": 630, "h": 1},
    {"piece": "fish", "x": 453, "y": 200},
    {"piece": "waterBall", "x": 1300, "y": 160, "layer": 2},
    {"piece": "colourPad", "x": 80, "y": 220.5, "layer": 3, "cycle": [{"colour": "red", "vx": 60, "vy": -170},
     {"colour": "green", "vx": 0, "vy": -300}, {"colour": "blue", "vx": -100.5, "vy": -300}]},
    {"piece": "box", "left": 1, "top": 2, "w": 3, "h": 4, "tag": "water", "body": {"sensor": true}},
    {"piece": "hero", "layer": 1},
    {"piece": "startBlock"},
    {"piece": "controls"}
  ]
})";

// The two texts are compared as parsed JSON, so spacing and key order do not count, while the
// order of pieces and the presence of each key do. A field added to kEveryField must therefore
// hold a non-default value, or the writer drops it and the trees differ. Precision counts too: the
// orbit's px of -3.141592653589793 would not compare equal if it came back as a float's
// -3.1415927.
TEST(LevelWriter, WritesEveryFieldAsItWasRead) {
  const std::string written = writeLevelFile(parsed(kEveryField));
  EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(kEveryField)) << written;
}

// What counts as a default depends on the piece. A box has a body unless told otherwise, so its
// empty body disappears; a picture has none, so its body must stay as {} even when density 1 and
// type static are dropped from inside it. The orbit likewise keeps x and y but loses kx 1 and rx
// 0.
TEST(LevelWriter, LeavesDefaultsOutAndWritesNoStartBlockAsNull) {
  const std::string text =
      R"({"version": 1, "hero": {"x": 1, "y": 2}, "startBlock": null, "sky": {},
          "deadly": [{"tag": "rodaEsp", "death": "crush", "tweens": "keep"}],
          "pieces": [{"piece": "goal"}, {"piece": "hero"},
                     {"piece": "box", "left": 0, "top": 0, "w": 1, "h": 1, "body": {}},
                     {"piece": "picture", "file": "img/a.png", "w": 1, "h": 1, "x": 0, "y": 0,
                      "scale": 1, "rotation": 0, "body": {"density": 1, "type": "static"},
                      "orbit": {"x": 0, "y": 0, "kx": 1, "rx": 0}}]})";
  const auto out = nlohmann::json::parse(writeLevelFile(parsed(text)));
  const auto expected = nlohmann::json::parse(
      R"({"version": 1, "hero": {"x": 1, "y": 2}, "startBlock": null,
          "deadly": [{"tag": "rodaEsp"}],
          "pieces": [{"piece": "goal"}, {"piece": "hero"},
                     {"piece": "box", "left": 0, "top": 0, "w": 1, "h": 1},
                     {"piece": "picture", "file": "img/a.png", "w": 1, "h": 1, "x": 0, "y": 0,
                      "body": {}, "orbit": {"x": 0, "y": 0}}]})");
  EXPECT_EQ(out, expected);
}

// A spring is a picture with its own body: written as that picture, it reads back the same.
TEST(LevelWriter, WritesASpringAsThePictureItIs) {
  // The spring is the third piece, so it is found at index 2 in both plans.
  const LevelPlan plan = parsed(R"({"version": 1, "hero": {"x": 1, "y": 2},
      "pieces": [{"piece": "goal"}, {"piece": "hero"}, {"piece": "spring", "x": 95, "y": 225, "bounce": 1.5}]})");
  const LevelPlan again = parsed(writeLevelFile(plan));
  const Picture& a = plan.pieces[2].picture;
  const Picture& b = again.pieces[2].picture;
  EXPECT_EQ(again.pieces[2].file, plan.pieces[2].file);
  EXPECT_EQ(again.pieces[2].tag, "mola1");
  // Only the product is compared, because the size on screen is what must survive; the writer is
  // free to split it differently between w and scale.
  EXPECT_EQ(b.w * b.scale, a.w * a.scale);
  EXPECT_EQ(b.cx, a.cx);
  // The body is optional, so the test stops here if it was lost instead of reading through an
  // empty one.
  ASSERT_TRUE(b.body);
  EXPECT_EQ(b.body->bounce, 1.5f);
  EXPECT_EQ(b.body->density, a.body->density);
  EXPECT_EQ(b.body->friction, a.body->friction);
}

// A float the file holds reads back as the same float, and is written as a person would.
TEST(LevelWriter, WritesShortNumbersThatReadBackTheSame) {
  // Neither 0.3 nor 0.001 is exact in binary. The float nearest 0.3 widens to about 0.3000000119
  // as a double, so a writer that printed the widened value would fail the text search below.
  const std::string text = R"({"version": 1, "hero": {"x": 0.3, "y": 1e-3},
      "pieces": [{"piece": "goal"}, {"piece": "hero"}]})";
  const std::string written = writeLevelFile(parsed(text));
  // This search pins the layout as well as the digits: a space after the hero key's colon and none
  // inside the object.
  EXPECT_NE(written.find(R"("hero": {"x":0.3,"y":0.001})"), std::string::npos) << written;
  const LevelPlan again = parsed(written);
  EXPECT_EQ(again.settings.heroStart.x, 0.3f);
  EXPECT_EQ(again.settings.heroStart.y, 0.001f);
}

// Level 7's file, written back, is the same text every time after the first.
TEST(LevelWriter, ReachesAFixedPointOnAWorldOneLevel) {
  const std::string original =
      eng::test::readFile(std::string(LUMIDOR_TEST_DIR) + "/levels/fase7.json");
  // The first pass may change the layout of the original and drop defaults it spells out, so the
  // comparison starts from this text and not from the file.
  const std::string once = writeLevelFile(parsed(original));
  EXPECT_EQ(writeLevelFile(parsed(once)), once);
}

}  // namespace
}  // namespace lumidor::test
