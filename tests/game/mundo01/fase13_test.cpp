#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/scene/Stage.h"
#include "game/classes/Sound.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

using nlohmann::json;

constexpr const char* kLevel13 = "mundo01.fase13";
constexpr const char* kSubLevel = "mundo01.fase13_2";

// Starts from the default grid and changes one cell, so the text keeps the shape the game expects.
// Columns count from zero: index 12 of the first row belongs to level 13.
std::string checkpointText(int cell) {
  json g = Score2::defaultCheckpoint();
  g[0][12] = cell;
  return g.dump();
}
// Handed to LevelRun as its setup callback. With the cell at 1 the hero starts level 13 at x 460,
// close to the exit line, instead of at x 15.
void holdCheckpoint(TestGame& t) { t.write("checkpoint.json", checkpointText(1)); }

// Parses strictly: text that is not valid JSON throws and fails the test, rather than passing for
// a cell of 0.
int checkpointCell(const TestGame& t) {
  return json::parse(t.read("checkpoint.json"))[0][12].get<int>();
}
// Counts writes, not contents, so a second save of the same text still shows. Tests that care
// about one event take the count before it and compare the difference.
std::size_t savesOf(const TestGame& t, const std::string& file) {
  std::size_t n = 0;
  for (const auto& e : t.trace("save"))
    if (e.value("file", "") == file) ++n;
  return n;
}
// Keeps the order and the repeats, so a scene entered twice stands in the list twice.
std::vector<std::string> sceneNames(const TestGame& t) {
  std::vector<std::string> names;
  for (const auto& e : t.trace("scene")) names.push_back(e["name"]);
  return names;
}
/// The pad picture at a pad's centre (the one with a body once the first second is over).
eng::Image* padAt(LevelRun& run, float cx) {
  // A pad's picture file changes with its colour, so all three are searched. Since a switch
  // replaces the object, look the pad up again after advancing past one instead of keeping the
  // pointer.
  for (const char* file :
       {"img/fase13/jump_red.png", "img/fase13/jump_green.png", "img/fase13/jump_blue.png"}) {
    for (eng::Image* img : run.images(file))
      if (img->x() == cx && !img->isRemoved()) return img;
  }
  return nullptr;
}
// Compared exactly with a picture's x in padAt, so these must equal the centres the level uses.
constexpr float kPad1X = 80, kPad2X = 410;

// ---- Level 13 -------------------------------------------------------------------------------

TEST(Fase13, WinReplayWritesTheCheckpointAndGoesStraightOnToTheSubLevel) {
  LevelRun run(kLevel13, "fase13-win");
  EXPECT_EQ(checkpointCell(run.t), 0);  // made on entry, with its default
  ASSERT_TRUE(run.runToResult(600));
  EXPECT_EQ(checkpointCell(run.t), 1);
  EXPECT_EQ(savesOf(run.t, "checkpoint.json"), 2u);  // the default, then the exit
  const json handed = run.lastScene("reloadScene")["record"];
  EXPECT_EQ(handed["subFase"], kSubLevel);
  EXPECT_EQ(handed["status"], "happy.png");
  EXPECT_EQ(handed["blockBtnNext"], false);
  EXPECT_EQ(handed["actualPhase"], kLevel13);
  EXPECT_EQ(handed["nextPhase"], "mundo01.fase14");
  const int seconds = handed["sec"].get<int>();
  EXPECT_GT(seconds, 10);
  // The result screen shows nothing of its own and hands over 200 ms later.
  EXPECT_EQ(run.t.engine().stage.sceneGroup().numChildren(), 0);
  const std::uint64_t at = run.t.engine().frame();
  ASSERT_TRUE(run.t.runUntil([&] { return run.t.sceneName() == kSubLevel; }, 30));
  EXPECT_EQ(run.t.engine().frame() - at, 6u);
  // The sub-level's clock goes on from level 13's seconds; no score, no unlock yet.
  EXPECT_EQ(run.t.game().displayInfo.seconds, seconds);
  EXPECT_EQ(json::parse(run.t.read("serviceGoogleScore.json")), json::array());
  EXPECT_EQ(json::parse(run.t.read("level.json"))[0][13], 0);
  EXPECT_EQ(run.playCount("sounds/victory.ogg"), 0);
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 0);  // the key sound only
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
}

// The exit line reports a new contact every time the hero comes back onto it; the exit acts on
// the first one only.
TEST(Fase13, TheExitRunsOnceHoweverOftenTheLineIsTouched) {
  LevelRun run(kLevel13, "", holdCheckpoint);
  eng::DisplayObject* hero = run.hero();
  ASSERT_TRUE(hero);
  EXPECT_FLOAT_EQ(hero->x(), 460);
  EXPECT_FLOAT_EQ(hero->y(), 180);
  run.t.frames(15);  // standing on pillar 4
  // Taken after the level has been entered, so the difference below holds the exit's own writes.
  const std::size_t saves = savesOf(run.t, "checkpoint.json");
  // The first pass of the loop puts the hero on the line and the next step reports the contact,
  // hence the + 1.
  const std::uint64_t first = run.t.engine().frame() + 1;
  for (int i = 0; i < 5; ++i) {  // on, off, on, off ... inside the 400 ms
    // Even passes put the hero on the line at 478, odd ones take it back to 460: three arrivals in
    // five frames, well inside the 12 frames that 400 ms last.
    hero->setX(i % 2 ? 460 : 478);
    run.t.frames(1);
  }
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.t.engine().frame() - first, 12u);  // 400 ms after the first touch
  EXPECT_EQ(savesOf(run.t, "checkpoint.json"), saves + 1);
  // A second run of the exit would add another reloadScene to this list.
  std::vector<std::string> expected{kLevel13, "reloadScene"};
  EXPECT_EQ(sceneNames(run.t), expected);
}

TEST(Fase13, OnTheExitTheClockAndPadsStopAndTheWipeGrows) {
  LevelRun run(kLevel13, "", holdCheckpoint);
  run.t.frames(40);
  eng::Image* pad = padAt(run, kPad1X);
  ASSERT_TRUE(pad);
  const std::string colour = pad->file();
  run.hero()->setX(478);
  run.t.frames(1);
  const int seconds = run.t.game().displayInfo.seconds;
  // The wipe square: the rounded white square below the bottom edge.
  eng::DisplayObject* wipe = nullptr;
  for (const auto& child : run.t.engine().stage.sceneGroup().children())
    if (dynamic_cast<eng::RoundedRect*>(child.get())) wipe = child.get();
  ASSERT_TRUE(wipe);
  run.t.frames(10);
  EXPECT_EQ(run.t.game().displayInfo.seconds, seconds);
  EXPECT_EQ(padAt(run, kPad1X), pad);  // no switch since
  EXPECT_EQ(pad->file(), colour);
  EXPECT_GT(wipe->contentBounds().width(), 400);
  EXPECT_FLOAT_EQ(wipe->x(), 230);  // it turns about its centre
}

// One entry into level 13: what lies on disk beforehand, and the start position and console output
// that must follow from it.
struct StartCase {
  const char* name;
  const char* file;  ///< the checkpoint file before entry; null: none
  float heroX;
  std::size_t lines;  ///< console lines about the file
};
// googletest finds PrintTo through the argument's namespace, so it has to stay beside its type;
// without it a case would be printed as raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }
class Fase13Start : public ::testing::TestWithParam<StartCase> {};

TEST_P(Fase13Start, TheCheckpointChoosesWhereTheHeroStarts) {
  const StartCase& c = GetParam();
  LevelRun run(kLevel13, "", [&](TestGame& t) {
    if (c.file) t.write("checkpoint.json", c.file);
  });
  ASSERT_TRUE(run.hero());
  EXPECT_FLOAT_EQ(run.hero()->x(), c.heroX);
  std::size_t lines = 0;
  for (const auto& l : run.t.logLines())
    if (l.find("checkpoint") != std::string::npos) ++lines;
  EXPECT_EQ(lines, c.lines);
  // Whatever it found, a sound grid is left on disk.
  const json grid = json::parse(run.t.read("checkpoint.json"), nullptr, false);
  // The parse above is told not to throw: broken text gives a discarded value, which is no array,
  // so the test stops here before asking for its size.
  ASSERT_TRUE(grid.is_array());
  EXPECT_EQ(grid.size(), 3u);
  run.t.frames(20);
  EXPECT_FALSE(run.level()->ended());  // it lands on its block
}

// A start at 460 needs a readable grid with a 1 at index 12. The damaged text does hold that 1 but
// is cut off right after it, so it counts as unreadable: the hero starts at 15 and one console
// line tells of it.
const StartCase kStarts[] = {
    {"firstVisit", nullptr, 15, 0},
    {"cellAt0",
     "[[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]",
     15, 0},
    {"pastTheExit",
     "[[0,0,0,0,0,0,0,0,0,0,0,0,1,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],"
     "[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]",
     460, 0},
    {"damaged", "[[0,0,0,0,0,0,0,0,0,0,0,0,1", 15, 1},
    {"notJson", "checkpoint", 15, 1},
};
INSTANTIATE_TEST_SUITE_P(Cases, Fase13Start, ::testing::ValuesIn(kStarts),
                         eng::test::PrintedName());

// A win in the sub-level sets the cell back to 0. A defeat must keep the 1, so that the next entry
// still starts at x 460.
TEST(Fase13, ADefeatLeavesTheCheckpointAlone) {
  LevelRun run(kLevel13, "fase13-fall", holdCheckpoint);
  // The replay walks off block 1; here the hero starts on pillar 4, so take it to block 1.
  run.hero()->setPosition(15, 180);
  ASSERT_TRUE(run.runToResult(300));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_EQ(checkpointCell(run.t), 1);
}

// Every new pad picture goes on top of the scene group, over the controls (pad 2 over the up
// arrow); pads take no touches, so the buttons still work under them.
TEST(Fase13, PadsShowNoBodyForASecondThenSwitchColourEverySecondOnTopOfTheScene) {
  LevelRun run(kLevel13);
  eng::Group& group = run.t.engine().stage.sceneGroup();
  for (float cx : {kPad1X, kPad2X}) {
    eng::Image* pad = padAt(run, cx);
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->file(), "img/fase13/jump_blue.png");
    EXPECT_EQ(pad->body(), nullptr);
  }
  const std::vector<std::string> pad1{"red", "green", "blue", "red", "green", "blue"};
  const std::vector<std::string> pad2{"red", "blue", "green", "red", "blue", "green"};
  for (std::size_t k = 0; k < pad1.size(); ++k) {
    SCOPED_TRACE(k);
    run.t.frames(30);
    const int top = group.numChildren() - 1;
    // Pad 1 switches first, so pad 2 ends on top.
    for (auto [cx, tag, colours, place] : {std::tuple{kPad1X, "circle", &pad1, top - 1},
                                           std::tuple{kPad2X, "circle4", &pad2, top}}) {
      eng::Image* pad = padAt(run, cx);
      ASSERT_TRUE(pad);
      EXPECT_EQ(pad->file(), "img/fase13/jump_" + (*colours)[k] + ".png");
      EXPECT_EQ(pad->myName, tag);
      ASSERT_TRUE(pad->body());
      EXPECT_EQ(group.indexOf(*pad), place);
    }
    EXPECT_EQ(run.tagged("circle").size(), 1u);  // the old one went
  }
  // A touch on pad 2 goes through to the jump zone under it: the standing hero jumps.
  ASSERT_EQ(run.level()->jumpReady(), false);
  const int jumps = run.playCount("sounds/jump.ogg");
  run.t.tap(kPad2X, 240);
  EXPECT_EQ(run.playCount("sounds/jump.ogg"), jumps + 1);
}

TEST(Fase13, AHeroDroppingOntoAPadInTheFirstSecondFallsThrough) {
  LevelRun run(kLevel13);
  run.hero()->setPosition(kPad1X, 170);
  // Ends 6 frames before the first switch at frame 30, so no pad body can appear under the falling
  // hero.
  run.t.frames(24);
  EXPECT_GT(run.hero()->y(), 250);
  // y grows downwards: a negative speed here would mean that the pad had thrown the hero up.
  EXPECT_GE(run.hero()->body()->linearVelocity().y, 0);
}

// One throw: the pad, how many colour switches to wait for, and the velocity the hero must leave
// with.
struct ThrowCase {
  const char* name;
  float padX;
  int switches;  ///< seconds gone by
  eng::Vec2 velocity;
};
void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.name; }
class Fase13Throw : public ::testing::TestWithParam<ThrowCase> {};

TEST_P(Fase13Throw, EachColourThrowsItsOwnWay) {
  const ThrowCase& c = GetParam();
  LevelRun run(kLevel13);
  // One frame past the switch, so the new body is in place. With 2 switches this is frame 61; the
  // wait of up to 15 frames below ends by frame 76, before the next switch at 90, so the colour
  // under test cannot change meanwhile.
  run.t.frames(30 * c.switches + 1);
  eng::DisplayObject* hero = run.hero();
  hero->setPosition(c.padX, 180);  // just above the pad's top
  // Clears the speed gathered since the start, which would otherwise blur what the pad itself
  // does.
  hero->body()->setLinearVelocity(0, 0);
  // Up is negative, so falling never meets this, while the weakest throw, -170, does. Stopping in
  // the first frame that shows the throw matters because gravity then starts to eat into y.
  ASSERT_TRUE(run.t.runUntil([&] { return hero->body()->linearVelocity().y < -100; }, 15));
  EXPECT_NEAR(hero->body()->linearVelocity().x, c.velocity.x, 0.5);
  EXPECT_NEAR(hero->body()->linearVelocity().y, c.velocity.y, 0.5);
}

// The colour alone does not settle the throw: red gives {60, -170} on pad 1 but {0, -300} on pad
// 2. The switch counts follow the colour orders checked in the pad test above.
INSTANTIATE_TEST_SUITE_P(Cases, Fase13Throw,
                         ::testing::Values(ThrowCase{"pad1Red", kPad1X, 1, {60, -170}},
                                           ThrowCase{"pad1Green", kPad1X, 2, {0, -300}},
                                           ThrowCase{"pad1Blue", kPad1X, 3, {-100, -300}},
                                           ThrowCase{"pad2Red", kPad2X, 1, {0, -300}},
                                           ThrowCase{"pad2Blue", kPad2X, 2, {60, -170}},
                                           ThrowCase{"pad2Green", kPad2X, 3, {-100, -300}}),
                         eng::test::PrintedName());

TEST(Fase13, CrossingX165SetsGear4PoundingDownThenUpAfterTwoSeconds) {
  LevelRun run(kLevel13);
  run.t.frames(15);
  // Picks the fourth gear by its place among the images; the check on x 215 below catches a change
  // in that order.
  eng::Image* gear4 = run.images("img/fase5/engrenagem.png").at(3);
  ASSERT_FLOAT_EQ(gear4->x(), 215);
  EXPECT_FLOAT_EQ(gear4->y(), 95);
  run.hero()->setPosition(163, 200);  // on pillar 2, across the line
  run.t.frames(1);
  // Pairs of frames since the crossing and the expected y. A move takes 15 frames and a rest 60 (2
  // s): down at 15, leaving at 75, up at 90, leaving at 150, down again at 165. The gear starts
  // from 95 but returns to 80.
  const std::vector<std::pair<int, float>> timeline{{15, 200},  {74, 200},  {90, 80}, {149, 80},
                                                    {165, 200}, {224, 200}, {240, 80}};
  int at = 0;
  for (auto [frame, y] : timeline) {
    // The timeline holds frames counted from the crossing, so each step advances by the
    // difference, for example 74 - 15 = 59.
    run.t.frames(frame - at);
    at = frame;
    EXPECT_NEAR(gear4->y(), y, 0.5) << frame;
  }
  EXPECT_FLOAT_EQ(gear4->x(), 215);
}

TEST(Fase13, TheKeyLiftsTheGateClearOfThePassageWithOnlyTheKeySound) {
  LevelRun run(kLevel13);
  run.t.frames(5);
  eng::Image* gate = run.image("img/fase9/gate.png");
  ASSERT_TRUE(gate && gate->body());
  run.hero()->setPosition(220, 170);
  run.t.frames(1);
  EXPECT_TRUE(run.images("img/fase5/key.png").empty());
  run.hero()->setPosition(150, 200);  // back onto pillar 2, out of harm's way
  run.t.frames(61);
  EXPECT_FLOAT_EQ(gate->y(), 110);
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 1);
  // Unlike the gates of level 12, this one opens without a sound of its own.
  EXPECT_EQ(run.playCount("sounds/openGrad.ogg"), 0);
}

// ---- The sub-level --------------------------------------------------------------------------

TEST(Fase13_2, WinReplayOpensTheEndOfTheWorldClearsTheCheckpointAndScoresOnce) {
  LevelRun run(kSubLevel, "fase13_2-win", holdCheckpoint);
  // Counted before the win, so that writes made on entering do not matter.
  const std::size_t scoreSaves = savesOf(run.t, "serviceGoogleScore.json");
  ASSERT_TRUE(run.runToResult(900));
  // A fatal failure inside a helper leaves just that helper; the macro makes it end the test as
  // well. 150 is the number of points from which the seconds are taken off.
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(13, 150));
  EXPECT_EQ(checkpointCell(run.t), 0);
  EXPECT_EQ(savesOf(run.t, "serviceGoogleScore.json"), scoreSaves + 1);
  const json handed = run.lastScene("reloadScene")["record"];
  EXPECT_EQ(handed["actualPhase"], kLevel13);  // Retry starts level 13
  EXPECT_EQ(handed["nextPhase"], "mundo01.fase14");
  EXPECT_FALSE(handed.contains("subFase"));
  // Next leads to the end of the world.
  const eng::Bounds b = run.result()->nextButton->contentBounds();
  run.t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_EQ(run.t.sceneName(), "mundo01.fase14");
}

TEST(Fase13_2, FromLevel13TheClockGoesOnAndTheThemeStartsAgainOnce) {
  LevelRun run(kLevel13, "", holdCheckpoint);
  run.t.frames(75);
  run.hero()->setX(478);
  ASSERT_TRUE(run.t.runUntil([&] { return run.t.sceneName() == kSubLevel; }, 30));
  const int sec = run.lastScene(kSubLevel)["record"]["sec"].get<int>();
  EXPECT_EQ(sec, 2);
  EXPECT_EQ(run.t.game().displayInfo.seconds, sec);
  run.t.frames(30);
  EXPECT_EQ(run.t.game().displayInfo.seconds, sec + 1);
  // Level 13's copy was stopped before the new one started: one copy plays.
  std::vector<eng::AudioCall> theme;
  for (const auto& c : run.t.engine().audio->log())
    if ((c.op == "play" && c.file == "sounds/theme.ogg") ||
        (c.op == "stop" && c.channel == run.t.game().sound.themeChannel))
      theme.push_back(c);
  ASSERT_EQ(theme.size(), 3u);
  EXPECT_EQ(theme[1].op, "stop");
  EXPECT_EQ(theme[2].op, "play");
  EXPECT_TRUE(run.t.engine().audio->isPlaying(run.t.game().sound.themeChannel));
  const json own = run.level()->record()->toJson();
  EXPECT_EQ(own["actualPhase"], kLevel13);
  EXPECT_EQ(own["nextPhase"], "mundo01.fase14");
  EXPECT_FALSE(own.contains("subFase"));
  EXPECT_FALSE(own.contains("sec"));
}

// Two goal bodies begun in one step: one unlock, one score, one result screen.
TEST(Fase13_2, TheGoalActsAndScoresOnceWhateverNumberOfGoalBodiesItTouches) {
  LevelRun run(kSubLevel);
  run.t.frames(5);
  // Both counts are taken after the level has settled, so the differences below belong to the goal
  // alone.
  const std::size_t scoreSaves = savesOf(run.t, "serviceGoogleScore.json");
  const std::size_t gridSaves = savesOf(run.t, "level.json");
  auto goals = run.tagged("chegada");
  ASSERT_EQ(goals.size(), 3u);
  for (eng::DisplayObject* g : goals) g->setPosition(300, 100);  // all three in one place
  run.hero()->setPosition(300, 100);
  ASSERT_TRUE(run.runToResult(5));
  EXPECT_EQ(savesOf(run.t, "serviceGoogleScore.json"), scoreSaves + 1);
  EXPECT_EQ(savesOf(run.t, "level.json"), gridSaves + 1);
  std::size_t submits = 0;
  for (const auto& e : run.t.trace("leaderboard"))
    if (e.value("request", "") == "setHighScore") ++submits;
  EXPECT_EQ(submits, 2u);  // the goal's, then the result screen's
  ASSERT_NO_FATAL_FAILURE(run.expectWinSaved(13, 150));
}

// Kept as the level has always played: the red block below the bottom left is a goal, key or
// no key.
TEST(Fase13_2, TheRedBlockAtTheBottomLeftWinsWithoutTheKey) {
  LevelRun run(kSubLevel, "", holdCheckpoint);
  run.t.frames(5);
  run.hero()->setPosition(60, 290);
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/happy.png");
  // The cell was set to 1 before entry, so 0 shows that this goal clears the checkpoint like the
  // regular win.
  EXPECT_EQ(checkpointCell(run.t), 0);
  EXPECT_EQ(run.playCount("sounds/getKey.ogg"), 0);
}

// One way off the screen: where the hero is put and how far it is pushed sideways each frame. A
// step of 0 just lets it drop.
struct FallCase {
  const char* name;
  eng::Vec2 from;
  float step;  ///< points a frame the hero is walked
};
void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
class Fase13_2Fall : public ::testing::TestWithParam<FallCase> {};

// However the hero leaves the screen (off the gate's top, past the right edge where no wall
// stands, down a gap), the run ends, a defeat, with the checkpoint kept.
TEST_P(Fase13_2Fall, EveryFallEndsTheRun) {
  const FallCase& c = GetParam();
  LevelRun run(kSubLevel, "", holdCheckpoint);
  run.t.frames(2);
  eng::DisplayObject* hero = run.hero();
  hero->setPosition(c.from.x, c.from.y);
  // Ten seconds at most, so a fall that ended nothing would fail the check below instead of
  // looping forever.
  for (int i = 0; i < 300 && !run.level()->ended(); ++i) {
    // Moves x alone and leaves y to the physics, so the hero walks and falls at once; without a
    // body there is nothing left to steer.
    if (hero->body()) hero->setX(hero->x() + c.step);
    run.t.frames(1);
  }
  ASSERT_TRUE(run.level()->ended());
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_EQ(checkpointCell(run.t), 1);
  EXPECT_TRUE(run.t.logged("colidiu"));
}

INSTANTIATE_TEST_SUITE_P(Cases, Fase13_2Fall,
                         ::testing::Values(FallCase{"offTheGateTop", {475, 135}, 2},
                                           FallCase{"pastTheRightEdge", {520, 150}, 0},
                                           FallCase{"farOutRight", {900, 100}, 3},
                                           FallCase{"downAGap", {250, 150}, 0}),
                         eng::test::PrintedName());

TEST(Fase13_2, EnemiesRiseOutOfStepAndGearsSwingTheWholeHeight) {
  LevelRun run(kSubLevel);
  auto enemies = run.images("img/fase13/enemie_red.png");
  ASSERT_EQ(enemies.size(), 5u);
  auto gears = run.images("img/fase5/engrenagem.png");
  ASSERT_EQ(gears.size(), 6u);
  std::vector<int> restarts(5, 0);
  std::vector<float> last(5, 320);
  // Both start beyond the range of the swing, so the first reading replaces them: min(1000, -5)
  // gives -5.
  float top2 = 1000, bottom2 = -1000;
  for (int f = 1; f <= 420; ++f) {
    run.t.frames(1);
    if (f == 1) {
      EXPECT_NEAR(gears[1]->y(), -5, 0.01);
    }
    top2 = std::min(top2, gears[1]->y());
    bottom2 = std::max(bottom2, gears[1]->y());
    for (std::size_t i = 0; i < 5; ++i) {
      // A rising enemy's y shrinks, so a value above the last one means it has jumped back down to
      // its start at 320.
      if (enemies[i]->y() > last[i]) {
        EXPECT_FLOAT_EQ(enemies[i]->y(), 320);
        // Times the first restart of each enemy: those at index 1 and 3 come at frame 151, the
        // others 15 frames (500 ms) later.
        if (restarts[i]++ == 0) {
          EXPECT_EQ(f, i % 2 ? 151 : 166) << i;
        }
      }
      last[i] = enemies[i]->y();
    }
  }
  EXPECT_NEAR(top2, -5, 0.1);
  EXPECT_NEAR(bottom2, 285, 0.1);
  EXPECT_FLOAT_EQ(gears[3]->y(), 250);  // gear 4 stays
}

// ---- World 1 to its end, as a player goes -----------------------------------------------------

TEST(World1, CompleteFromBootThroughLevel13ToTheEndOfTheWorldAndItsButtons) {
  TestGame t;
  json grid = Score2::defaultGrid();
  for (int i = 0; i < 13; ++i) grid[0][i] = 1;
  t.write("level.json", grid.dump());
  std::string error;
  ASSERT_TRUE(t.engine().loadReplay(replayFile("world1-complete"), error)) << error;
  t.boot();
  t.frames(1620);
  const std::vector<std::string> expected{
      "splash",           "mainMenu",       "mapaFases",      "mundo01.fase13", "reloadScene",
      "mundo01.fase13_2", "reloadScene",    "mundo01.fase14", "mundo01.fase14", "mainMenu",
      "mapaFases",        "mundo01.fase14", "mainMenu"};
  EXPECT_EQ(sceneNames(t), expected);
  const auto scenes = t.trace("scene");
  ASSERT_EQ(scenes.size(), expected.size());
  EXPECT_EQ(scenes[5]["record"]["sec"], scenes[4]["record"]["sec"]);  // handed over as it came
  EXPECT_EQ(scenes[6]["record"]["status"], "happy.png");
  EXPECT_EQ(json::parse(t.read("level.json"))[0][13], 1);
  EXPECT_EQ(checkpointCell(t), 0);
  const auto score = json::parse(t.read("serviceGoogleScore.json"));
  ASSERT_EQ(score.size(), 1u);
  // Level 13's seconds count against the pair's points too.
  EXPECT_GT(t.game().displayInfo.seconds, scenes[4]["record"]["sec"].get<int>());
  EXPECT_EQ(score[0], 150 - t.game().displayInfo.seconds);
}

}  // namespace
}  // namespace lumidor::test
