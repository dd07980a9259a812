// What the level file reader accepts and the one line it gives a file it refuses.

#include "game/levelFiles/levelFile.h"

#include <gtest/gtest.h>

#include <string>

namespace lumidor::test {
namespace {

// The one outside img/ "exists" too: only the path's shape may refuse it.
bool onlyKnownPictures(std::string_view file) {
  return file == "img/fase5/engrenagem.png" || file == "img/fase6/grade.png" ||
         file == "img/../../etc/x.png";
}

// The smallest level: a hero and a goal.
std::string level(const std::string& pieces, const std::string& more = "") {
  return R"({"version": 1, "hero": {"x": 10, "y": 40}, )" + more + R"("pieces": [)" + pieces + "]}";
}
const std::string kHeroAndGoal = R"({"piece": "hero"}, {"piece": "goal"})";

TEST(LevelFile, ReadsPiecesInDrawingOrder) {
  LevelFileError error;
  const auto plan = parseLevelFile(
      level(R"({"piece": "picture", "file": "img/fase5/engrenagem.png", "w": 14, "h": 14,
                "x": 132, "y": 112, "tag": "rodaEsp", "body": {"radius": 6},
                "orbit": {"x": 102, "y": 112, "rx": -30, "kx": 5, "spin": 8}},
               {"piece": "box", "left": 1, "top": 2, "w": 3, "h": 4, "body": null},
               {"piece": "key", "x": 5, "y": 6}, )" +
                kHeroAndGoal,
            R"("goal": {"x": 215, "y": 240}, "startBlock": null,
               "deadly": [{"tag": "rodaEsp", "tweens": "clear"}], )"),
      onlyKnownPictures, error);
  ASSERT_TRUE(plan) << error.field << ": " << error.why;
  ASSERT_EQ(plan->pieces.size(), 5u);
  const PlanPiece& gear = plan->pieces[0];
  EXPECT_EQ(gear.file, "img/fase5/engrenagem.png");
  EXPECT_EQ(gear.tag, "rodaEsp");
  ASSERT_TRUE(gear.picture.body && gear.picture.body->radius);
  EXPECT_EQ(*gear.picture.body->radius, 6);
  ASSERT_TRUE(gear.orbit);
  EXPECT_EQ(gear.orbit->rx, -30);
  EXPECT_EQ(gear.orbit->ry, 0);
  EXPECT_FALSE(plan->pieces[1].box.body);
  EXPECT_EQ(plan->pieces[2].kind, PlanPiece::Kind::Key);
  EXPECT_FALSE(plan->settings.startBlock);
  EXPECT_FALSE(plan->settings.points);
  ASSERT_EQ(plan->settings.deadly.size(), 1u);
  EXPECT_EQ(plan->settings.deadly[0].death.registry, Registry::Clear);
}

struct Refusal {
  const char* name;
  std::string text;
  std::string field;  ///< what the line names
  std::string why;
};

TEST(LevelFile, RefusesABadFileNamingTheField) {
  const std::string gear =
      R"({"piece": "picture", "file": "img/fase5/engrenagem.png", "w": 14, "h": 14, "x": 1, "y": 2)";
  const std::string pad = R"({"piece": "colourPad", "x": 80, "y": 220, "cycle": [)";
  const auto threeOf = [](const std::string& colour) {
    return "{" + colour + "}, {" + colour + "}, {" + colour + "}]}";
  };
  const Refusal cases[] = {
      {"not JSON", "{\"version\": 1,", "", "not valid JSON"},
      {"empty", "", "", "empty"},
      {"deep", std::string(100, '[') + std::string(100, ']'), "", "nested too deeply"},
      {"huge", std::string(kLevelFileLimit + 1, ' '), "", "larger than 524288 bytes"},
      {"not an object", "[1]", "", "not an object"},
      {"no version", R"({"pieces": []})", "", "no \"version\""},
      {"version 2", R"({"version": 2})", "version", "out of range (1 to 1)"},
      {"no hero", level(R"({"piece": "goal"})"), "pieces", "not exactly one \"hero\""},
      {"two goals", level(kHeroAndGoal + R"(, {"piece": "goal"})"), "pieces",
       "not exactly one \"goal\""},
      {"unknown piece", level(R"({"piece": "dragon"})"), "pieces[0].piece",
       "no such choice 'dragon'"},
      {"unknown field", level(R"({"piece": "key", "x": 1, "y": 2, "z": 3})"), "pieces[0].z",
       "no such field"},
      {"missing picture", level(R"({"piece": "picture", "file": "img/nope.png", "w": 1, "h": 1,
                                    "x": 0, "y": 0})"),
       "pieces[0].file", "no such picture 'img/nope.png'"},
      {"picture outside img",
       level(R"({"piece": "picture", "file": "img/../../etc/x.png", "w": 1, "h": 1, "x": 0,
                 "y": 0})"),
       "pieces[0].file", "no such picture 'img/../../etc/x.png'"},
      {"unknown tag", level(gear + R"(, "tag": "rodaEps"})"), "pieces[0].tag",
       "no such tag 'rodaEps'"},
      {"missing field", level(R"({"piece": "key", "x": 1})"), "pieces[0].y", "missing"},
      {"text for number", level(R"({"piece": "key", "x": "1", "y": 2})"), "pieces[0].x",
       "not a number"},
      {"place out of range", level(R"({"piece": "key", "x": 1e9, "y": 2})"), "pieces[0].x",
       "out of range (-10000 to 10000)"},
      {"negative size",
       level(R"({"piece": "picture", "file": "img/fase6/grade.png", "w": -1, "h": 1, "x": 0,
                 "y": 0})"),
       "pieces[0].w", "out of range (0 to 5000)"},
      {"too many links",
       level(gear + R"(, "chain": [{"time": 1}, {"time": 1}, {"time": 1}, {"time": 1},
                                   {"time": 1}]})"),
       "pieces[0].chain", "more than 4 entries"},
      {"zero-time link", level(gear + R"(, "chain": [{"time": 0}]})"), "pieces[0].chain[0].time",
       "out of range (1 to 600000)"},
      {"bad colour", level(kHeroAndGoal, R"("sky": {"color": [0, 300, 0]}, )"), "sky.color[1]",
       "out of range (0 to 255)"},
      {"bad death", level(kHeroAndGoal, R"("deadly": [{"tag": "rodaEsp", "death": "boom"}], )"),
       "deadly[0].death", "no such choice 'boom'"},
      {"spike bob without its centre", level(R"({"piece": "spike", "x": 1, "y": 2, "bob": {}})"),
       "pieces[0].bob.y", "missing"},
      {"spike with a picture", level(R"({"piece": "spike", "x": 1, "y": 2, "file": "img/a.png"})"),
       "pieces[0].file", "no such field"},
      {"spring bounce out of range", level(R"({"piece": "spring", "x": 1, "y": 2, "bounce": 101})"),
       "pieces[0].bounce", "out of range (0 to 100)"},
      {"crumbling rock that never crumbles",
       level(R"({"piece": "crumblingRock", "x": 1, "y": 2, "ms": 0})"), "pieces[0].ms",
       "out of range (1 to 600000)"},
      {"colour pad of two colours",
       level(pad +
             R"({"colour": "red", "vx": 0, "vy": -300}, {"colour": "blue", "vx": 0, "vy": 0}]})"),
       "pieces[0].cycle", "not 3 colours"},
      {"colour pad of no such colour",
       level(pad + threeOf(R"("colour": "pink", "vx": 0, "vy": 0)")), "pieces[0].cycle[0].colour",
       "no such choice 'pink'"},
      {"colour pad throw out of range",
       level(pad + threeOf(R"("colour": "red", "vx": 0, "vy": -2001)")), "pieces[0].cycle[0].vy",
       "out of range (-2000 to 2000)"},
      {"saw orbit without its centre", level(R"({"piece": "saw", "x": 1, "y": 2, "orbit": {}})"),
       "pieces[0].orbit.x", "missing"},
  };
  for (const Refusal& c : cases) {
    LevelFileError error;
    const bool read = parseLevelFile(c.text, onlyKnownPictures, error).has_value();
    EXPECT_FALSE(read) << c.name;
    EXPECT_EQ(error.field, c.field) << c.name;
    EXPECT_EQ(error.why, c.why) << c.name;
  }
}

TEST(LevelFile, OneLineNamesTheFileAndTheField) {
  EXPECT_EQ(describe("my level.json", {"pieces[2].x", "not a number"}),
            "'my level.json': pieces[2].x: not a number");
  EXPECT_EQ(describe("a.json", {"", "not valid JSON"}), "'a.json': not valid JSON");
}

}  // namespace
}  // namespace lumidor::test
