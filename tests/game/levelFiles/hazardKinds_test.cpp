// The hazard kinds a level file names play as world 1's do: a tiny level with each one kills,
// throws or spares the hero as the world-1 level it comes from would.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/Image.h"
#include "game/levelFiles/fileLevel.h"
#include "game/mundo01/levelFixture.h"

namespace lumidor::test {
namespace {

// A floor across the screen with its top at y 290, the hero dropped onto it at `heroX`.
std::string onFloor(float heroX, const std::string& pieces, const std::string& more = "",
                    float heroY = 270) {
  return R"({"version": 1, "startBlock": null, "goal": {"x": 430, "y": 140}, )" + more +
         R"("hero": {"x": )" + std::to_string(heroX) + R"(, "y": )" + std::to_string(heroY) +
         R"(}, "pieces": [{"piece": "box", "left": 0, "top": 290, "w": 480, "h": 10}, )" + pieces +
         R"(, {"piece": "goal"}, {"piece": "hero"}]})";
}

std::unique_ptr<LevelRun> play(const std::string& text) {
  return std::make_unique<LevelRun>("hazards", "", [text](TestGame& t) {
    const auto exists = [&t](std::string_view file) {
      return std::filesystem::is_regular_file(t.engine().options.assetDir / file);
    };
    LevelFileError error;
    const auto plan = parseLevelFile(text, exists, error);
    ASSERT_TRUE(plan) << error.field << ": " << error.why;
    t.registerScene("hazards", [plan = *plan](Game& g) {
      return makeFileLevel(g, plan, {.sceneName = "hazards", .nextPhase = "mainMenu"});
    });
  });
}

struct Kill {
  const char* name;
  std::string level;
  bool walks;   ///< the hero is held right
  bool killed;  ///< within two seconds
  bool debris;
  bool crushSound = true;
};
void PrintTo(const Kill& k, std::ostream* os) { *os << k.name; }

class HazardKills : public ::testing::TestWithParam<Kill> {};

TEST_P(HazardKills, AsInWorldOne) {
  const Kill& k = GetParam();
  auto run = play(k.level);
  ASSERT_TRUE(run->level());
  if (k.walks) run->press("right");
  const bool ended = run->t.runUntil(
      [&] { return !run->level() || !run->hero() || !run->hero()->isVisible(); }, 120);
  EXPECT_EQ(ended, k.killed);
  if (!k.killed) return;
  EXPECT_EQ(run->playCount("sounds/arg.ogg"), k.crushSound ? 1 : 0);
  ASSERT_TRUE(run->level());
  EXPECT_EQ(run->level()->record()->status, "angry.png");
  run->t.frames(1);
  EXPECT_EQ(run->debris() != nullptr, k.debris);
  ASSERT_TRUE(run->runToResult(60));
  EXPECT_EQ(run->result()->face->file(), "img/angry.png");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, HazardKills,
    ::testing::Values(
        // Spikes kill by overlap, wherever their bob takes them.
        Kill{"spike walked into", onFloor(100, R"({"piece": "spike", "x": 140, "y": 282})"), true,
             true, false},
        Kill{"spike rising under a still hero",
             onFloor(140, R"({"piece": "spike", "x": 140, "y": 320,
                               "bob": {"y": 200, "k": 1, "reach": 100}})"),
             false, true, false},
        Kill{"spike out of reach", onFloor(100, R"({"piece": "spike", "x": 300, "y": 282})"), false,
             false, false},
        // A saw sweeping the floor crushes, or dies as the file's "deadly" says.
        Kill{"saw", onFloor(100, R"({"piece": "saw", "x": 150, "y": 284,
                                      "orbit": {"x": 150, "y": 284, "rx": 60, "kx": 5}})"),
             false, true, true},
        // A fireball falling on the hero burns him as level 6's do.
        Kill{"fireball", onFloor(100, R"({"piece": "fireball", "x": 100, "y": 150, "leap": 0})"),
             false, true, false},
        // A water ball leaps at once and lands on the hero: a silent death, as in level 11.
        Kill{"water ball", onFloor(100, R"({"piece": "waterBall", "x": 100, "y": 250})"), false,
             true, false, false},
        Kill{"saw with its own death",
             onFloor(100, R"({"piece": "saw", "x": 150, "y": 284,
                               "orbit": {"x": 150, "y": 284, "rx": 60, "kx": 5}})",
                     R"("deadly": [{"tag": "rodaEsp", "death": "plain"}], )"),
             false, true, false}),
    [](const auto& info) {
      std::string n = info.param.name;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

TEST(HazardKinds, ASawPlaysItsLoopUntilTheGoal) {
  auto run = play(onFloor(
      380, R"({"piece": "saw", "x": 100, "y": 200, "orbit": {"x": 100, "y": 200, "rx": 20}})"));
  run->t.frames(2);
  EXPECT_EQ(run->playCount("sounds/saw.ogg"), 1);
  EXPECT_NE(run->t.game().sound.gearChannel, 0);
  // No saw, no loop.
  auto none = play(onFloor(380, R"({"piece": "key", "x": 300, "y": 280})"));
  none->t.frames(2);
  EXPECT_EQ(none->playCount("sounds/saw.ogg"), 0);
}

// The highest the hero comes back up after landing on the spring below it.
float rebound(const std::string& spring) {
  auto run = play(onFloor(200, spring, "", 100));
  float lowest = 0, highest = 1000;
  bool landed = false;
  for (int f = 0; f < 90 && run->hero(); ++f) {
    run->t.frames(1);
    const float y = run->hero()->y();
    if (y >= lowest) {
      lowest = y;
    } else if (lowest > 250) {
      landed = true;
    }
    if (landed) highest = std::min(highest, y);
  }
  EXPECT_TRUE(landed);
  return highest;
}

TEST(HazardKinds, ASpringThrowsAFallingHeroBackUp) {
  // Dropped 170 points onto it, the hero comes back most of the way; without its bounce, a hop.
  EXPECT_LT(rebound(R"({"piece": "spring", "x": 200, "y": 286})"), 150);
  EXPECT_GT(rebound(R"({"piece": "spring", "x": 200, "y": 286, "bounce": 0})"), 250);
}

struct Crumble {
  const char* name;
  std::string rock;  ///< under the hero's drop, above the floor
  std::string more;
  bool gone;  ///< after two seconds
};

TEST(HazardKinds, ACrumblingRockGivesWayItsTimeAfterTheFirstTouch) {
  const Crumble cases[] = {
      {"crumbling", R"({"piece": "crumblingRock", "x": 200, "y": 200, "ms": 300})", "", true},
      {"slow", R"({"piece": "crumblingRock", "x": 200, "y": 200, "ms": 5000})", "", false},
      {"plain rocks", R"({"piece": "rocks"})", R"("rocks": [{"x": 200, "y": 200}], )", false},
  };
  for (const Crumble& c : cases) {
    auto run = play(onFloor(200, c.rock, c.more, 170));
    const std::vector<eng::DisplayObject*> rocks = run->tagged("rock");
    ASSERT_EQ(rocks.size(), 1u) << c.name;
    const eng::Ref<eng::DisplayObject> rock(*rocks[0]);
    run->t.frames(60);
    ASSERT_TRUE(run->hero()) << c.name;
    EXPECT_EQ(!rock.get() || rock->isRemoved(), c.gone) << c.name;
    // Carried by the rock, or fallen onto the floor once it went.
    EXPECT_EQ(run->hero()->y() > 270, c.gone) << c.name;
  }
}

struct Leaps {
  const char* name;
  std::string pieces;
  const char* tag;
  bool throughShelf;  ///< it fell through the shelf under its drop to the water floor
};

TEST(HazardKinds, AFireballLeapsAgainEachTimeItComesToRest) {
  const std::string shelf = R"({"piece": "box", "left": 250, "top": 150, "w": 100, "h": 10})";
  const std::string water =
      R"({"piece": "box", "left": 0, "top": 200, "w": 480, "h": 60, "tag": "water",
          "body": {"sensor": true}}, {"piece": "waterFloor", "left": 250, "top": 262, "w": 100,
          "h": 1})";
  const Leaps cases[] = {
      {"on the shelf", shelf + R"(, {"piece": "fireball", "x": 300, "y": 100})", "fire", false},
      {"water ball", shelf + R"(, {"piece": "waterBall", "x": 300, "y": 100})", "ballWater", false},
      {"from water",
       shelf + ", " + water + R"(, {"piece": "fireball", "x": 300, "y": 100, "fromWater": true})",
       "fire", true},
  };
  for (const Leaps& c : cases) {
    auto run = play(onFloor(20, c.pieces));
    const std::vector<eng::DisplayObject*> balls = run->tagged(c.tag);
    ASSERT_EQ(balls.size(), 1u) << c.name;
    const eng::Ref<eng::DisplayObject> ball(*balls[0]);
    int leaps = 0;
    float lowest = 0, lastVy = 0;
    for (int f = 0; f < 300; ++f) {
      run->t.frames(1);
      if (!ball.get() || !ball->body()) break;
      const float vy = ball->body()->linearVelocity().y;
      leaps += lastVy > -1 && vy < -300;
      lastVy = vy;
      lowest = std::max(lowest, ball->y());
    }
    EXPECT_GE(leaps, 3) << c.name;
    EXPECT_FALSE(run->level()->ended()) << c.name;
    EXPECT_EQ(lowest > 200, c.throughShelf) << c.name;
  }
}

TEST(HazardKinds, AFishLeapsOnlyOnceTheHeroHasCrossedItsLine) {
  const std::string pieces =
      R"({"piece": "box", "left": 150, "top": 0, "w": 1, "h": 300, "tag": "lineSensor1",
          "body": {"sensor": true}}, {"piece": "fish", "x": 400, "y": 280})";
  for (const bool walks : {false, true}) {
    auto run = play(onFloor(100, pieces));
    const eng::Ref<eng::DisplayObject> fish(*run->tagged("fish").at(0));
    if (walks) run->press("right");
    float highest = 1000;
    for (int f = 0; f < 60 && fish.get(); ++f) {
      run->t.frames(1);
      if (fish.get()) highest = std::min(highest, fish->y());
    }
    EXPECT_EQ(highest < 200, walks) << (walks ? "crossed" : "still");
    EXPECT_EQ(run->playCount("sounds/fish.ogg"), walks ? 1 : 0);
  }
}

// A pad shows blue with no body for its first second, then goes round its cycle a colour a
// second, each colour throwing the hero its own way, as level 13's pads do.
TEST(HazardKinds, AColourPadSwitchesEverySecondAndEachColourThrowsItsOwnWay) {
  const std::string pad =
      R"({"piece": "colourPad", "x": 240, "y": 260, "cycle": [{"colour": "red", "vx": 60,
          "vy": -170}, {"colour": "blue", "vx": -100, "vy": -300}, {"colour": "green", "vx": 0,
          "vy": -250}]})";
  struct Shown {
    const char* file;
    eng::Vec2 throwing;
  };
  const Shown cycle[] = {{"img/fase13/jump_red.png", {60, -170}},
                         {"img/fase13/jump_blue.png", {-100, -300}},
                         {"img/fase13/jump_green.png", {0, -250}}};
  for (int second = 0; second <= 3; ++second) {
    SCOPED_TRACE(second);
    auto run = play(onFloor(40, pad));
    run->t.frames(30 * second + 1);
    const std::vector<eng::DisplayObject*> pads = run->where([](eng::DisplayObject& o) {
      const auto* img = dynamic_cast<const eng::Image*>(&o);
      return img && img->x() == 240 && img->file().starts_with("img/fase13/jump_");
    });
    ASSERT_EQ(pads.size(), 1u);  // the old one went
    const auto& shown = static_cast<const eng::Image&>(*pads[0]);
    if (second == 0) {
      EXPECT_EQ(shown.file(), "img/fase13/jump_blue.png");
      EXPECT_EQ(shown.body(), nullptr);
      continue;
    }
    const Shown& expected = cycle[(second - 1) % 3];
    EXPECT_EQ(shown.file(), expected.file);
    EXPECT_EQ(shown.myName, "circle");
    eng::DisplayObject* hero = run->hero();
    hero->setPosition(240, 220);  // just above the pad's top
    hero->body()->setLinearVelocity(0, 0);
    ASSERT_TRUE(run->t.runUntil([&] { return hero->body()->linearVelocity().y < -100; }, 15));
    EXPECT_NEAR(hero->body()->linearVelocity().x, expected.throwing.x, 0.5);
    EXPECT_NEAR(hero->body()->linearVelocity().y, expected.throwing.y, 0.5);
  }
}

// Set down on it, not bounced off it: the fall comes at the touch, not on leaving.
TEST(HazardKinds, AHeroReachingAWaterFloorHasFallen) {
  for (const char* kind : {"waterFloor", "box"}) {
    auto run = play(onFloor(
        100,
        std::string(R"({"piece": ")") + kind + R"(", "left": 0, "top": 200, "w": 480, "h": 1})", "",
        193));
    const bool fell = run->runToEnd(30);
    EXPECT_EQ(fell, kind == std::string("waterFloor")) << kind;
    if (!fell) continue;
    EXPECT_EQ(run->level()->record()->status, "angry.png");
    EXPECT_EQ(run->playCount("sounds/arg.ogg"), 0);
  }
}

}  // namespace
}  // namespace lumidor::test
