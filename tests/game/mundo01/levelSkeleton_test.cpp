// The skeleton's rules on a small level of its own: a floor, a block to bump into, two goal
// sensors side by side. Own buttons, so the controls sit where every level 1-10 has them.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

// Y grows downward, so a smaller value is higher up. The boxes below are placed by their left and
// top edges, relative to this line.
constexpr float kFloorTop = 200;
constexpr eng::Vec2 kLeftButton{10, 280}, kRightButton{100, 280};

class SkeletonLevel : public LevelSkeleton {
 public:
  explicit SkeletonLevel(Game& game) : LevelSkeleton(game, settingsFor()) {}
  // Static because the constructor needs it before the base object exists. The values are those of
  // level 1 apart from the scene's own name and the dropped start block, so build has to supply
  // the ground, and nextPhase still reads mundo01.fase2.
  static LevelSettings settingsFor() {
    LevelSettings s = LevelSettings::forLevel(1);
    s.sceneName = "test.level";
    s.actualPhase = "test.level";
    s.startBlock.reset();
    return s;
  }

 protected:
  void build(eng::Group& group) override {
    addBox(group, -50, kFloorTop, 580, 20, staticBody(1, 0.3f, 0.2f), "blockInit");
    // A block in the way at x 200..220, reaching 50 points above the floor.
    addBox(group, 200, kFloorTop - 50, 20, 50, staticBody(1, 0.3f, 0.2f), "blockInit");
    // Two goal sensors touching each other at x 400: one landing reports both.
    addBox(group, 380, kFloorTop - 10, 20, 10, staticBody(1, 0.3f, 0.2f), "chegada");
    addBox(group, 400, kFloorTop - 10, 20, 10, staticBody(1, 0.3f, 0.2f), "chegada");
    addHero(group);
  }
};

class SkeletonTest : public ::testing::Test {
 protected:
  // Both scenes have to be registered before boot, which enters the level at once. "elsewhere" is
  // an empty scene to leave for.
  SkeletonTest() {
    t.registerScene("test.level", [](Game& g) { return std::make_unique<SkeletonLevel>(g); });
    t.registerScene("elsewhere", [](eng::Group&, eng::Group&) {});
    t.boot("test.level");
  }
  // Looked up on every call, since entering a scene replaces the object. Call it only while a
  // level is the current scene; for any other scene the cast gives null.
  LevelSkeleton& level() { return *dynamic_cast<LevelSkeleton*>(t.engine().scenes.current()); }
  eng::DisplayObject& hero() { return *level().hero(); }
  // jumpReady has three states: empty before the first contact, false once a contact has armed the
  // jump, true after a jump has used it up. An empty optional is not equal to false, so this waits
  // for a real contact, and for the vertical speed to settle at zero.
  void landed() {
    ASSERT_TRUE(t.runUntil(
        [&] { return level().jumpReady() == false && hero().body()->linearVelocity().y == 0; }));
  }
  void press(const std::string& c) {
    t.engine().input.pressControl(c);
    t.frames(1);
  }
  void release(const std::string& c) {
    t.engine().input.releaseControl(c);
    t.frames(1);
  }
  int jumps() {
    int n = 0;
    for (const auto& c : t.engine().audio->log())
      n += c.op == "play" && c.file == "sounds/jump.ogg";
    return n;
  }
  TestGame t;
};

TEST_F(SkeletonTest, NoJumpBeforeTheFirstLanding) {
  t.frames(2);  // still dropping from (10, 10)
  EXPECT_FALSE(level().jumpReady().has_value());
  press("jump");
  EXPECT_EQ(jumps(), 0);
  EXPECT_GT(hero().body()->linearVelocity().y, 0);
  release("jump");
  landed();
  press("jump");
  EXPECT_EQ(jumps(), 1);
  // Upward is negative. The margin of 10 leaves room for gravity that the frame of the press may
  // already have applied.
  EXPECT_NEAR(hero().body()->linearVelocity().y, -LevelSkeleton::kJumpSpeed, 10);
  EXPECT_EQ(level().jumpReady(), true);
}

TEST_F(SkeletonTest, JumpingAgainInTheAirNeedsANewContact) {
  landed();
  press("jump");
  release("jump");
  t.frames(3);
  press("jump");  // mid-air, nothing touched since the take-off
  EXPECT_EQ(jumps(), 1);
}

TEST_F(SkeletonTest, ASideTouchInMidAirReArmsTheJump) {
  landed();
  hero().setX(180);  // 15 points left of the block
  t.frames(2);
  press("right");
  press("jump");
  release("jump");
  // Rising beside the block: the hero runs into its side well above the floor.
  ASSERT_TRUE(t.runUntil([&] { return level().jumpReady() == false; }, 30));
  // This far above the floor the contact can only be with the block's side, so it is not a landing
  // that re-armed the jump.
  EXPECT_LT(hero().y(), kFloorTop - 10);
  const float yBefore = hero().body()->linearVelocity().y;
  press("jump");
  EXPECT_EQ(jumps(), 2);
  EXPECT_LT(hero().body()->linearVelocity().y, yBefore);
}

TEST_F(SkeletonTest, DirectionIsKeptThroughAJumpRelease) {
  landed();
  press("right");
  press("jump");
  release("jump");
  // Releasing jump must leave the direction alone: at 2 points a frame, the 5 frames below carry
  // the hero 10 points.
  EXPECT_EQ(level().step(), 2);
  const float x = hero().x();
  t.frames(5);
  EXPECT_NEAR(hero().x(), x + 10, 0.5);
  release("right");
  EXPECT_EQ(level().step(), 0);
}

TEST_F(SkeletonTest, SlidingOffAButtonKeepsTheHeroGoing) {
  landed();
  // Finger 7 begins on the right button and lifts at (240, 150), off both buttons. The direction
  // therefore still counts as held after the finger has gone.
  t.touch(eng::TouchPhase::Began, kRightButton.x, kRightButton.y, 7);
  t.frames(1);
  t.touch(eng::TouchPhase::Moved, 240, 150, 7);
  t.touch(eng::TouchPhase::Ended, 240, 150, 7);
  t.frames(1);
  EXPECT_EQ(level().step(), 2);
  EXPECT_EQ(level().directionHeld(), true);
  // Touching and releasing either direction button stops it.
  t.tap(kLeftButton.x, kLeftButton.y, 8);
  // The start of the tap turns the hero left and its end clears the step, so he ends up standing
  // but facing left.
  EXPECT_EQ(level().step(), 0);
  EXPECT_EQ(hero().xScale(), -1);
}

TEST_F(SkeletonTest, ATouchEndingElsewhereStopsOnlyAReleasedDirection) {
  landed();
  press("right");
  // This touch ends while the right button is still held, so its end must leave the step at 2.
  t.tap(240, 100, 9);  // while right is held
  EXPECT_EQ(level().step(), 2);
  release("right");
  EXPECT_EQ(level().step(), 0);
}

TEST_F(SkeletonTest, PressingRightTurnsAndMovesInTheSameEvent) {
  landed();
  press("left");
  release("left");
  ASSERT_EQ(hero().xScale(), -1);
  t.touch(eng::TouchPhase::Began, kRightButton.x, kRightButton.y, 3);
  t.frames(1);
  EXPECT_EQ(hero().xScale(), 1);
  EXPECT_EQ(level().step(), 2);
}

TEST_F(SkeletonTest, AFallIsReportedOnlyOnceTheHeroHasWhollyCrossedTheSensor) {
  hero().setX(540);  // past the floor's right end (x 530): nothing below
  // Guards against an empty pass: if the hero crossed the line between two frames, the status
  // check inside the loop would never have run.
  bool sawPartly = false;
  for (int i = 0; i < 200; ++i) {
    t.frames(1);
    // Leaves before the status check, because on the frame that reports the fall the record
    // already says angry.png.
    if (level().ended()) break;
    const eng::Bounds b = hero().contentBounds();
    if (b.yMax >= 331 && b.yMin <= 331) {
      sawPartly = true;
      EXPECT_EQ(level().record()->status, "happy.png");
    }
  }
  EXPECT_TRUE(sawPartly);
  ASSERT_TRUE(level().ended());
  EXPECT_GT(hero().contentBounds().yMin, 330);
  EXPECT_EQ(level().record()->status, "angry.png");
  EXPECT_EQ(level().record()->blockBtnNext, true);
}

TEST_F(SkeletonTest, AHeroThatSkipsTheSensorIsStillReportedFallenOnce) {
  landed();
  t.engine().physics.pause();  // so the jump below crosses no sensor
  hero().setY(LevelSkeleton::kSafetyNetY + 20);
  t.frames(3);
  EXPECT_TRUE(level().ended());
  EXPECT_EQ(level().record()->status, "angry.png");
  // The level has already ended here. A net that reported the same fall again during these frames
  // would log "colidiu" a second time.
  t.frames(20);
  int colidiu = 0;
  for (const auto& line : t.logLines()) colidiu += line == "colidiu";
  EXPECT_EQ(colidiu, 1);
  EXPECT_EQ(t.trace("scene").back()["name"], "reloadScene");
}

TEST_F(SkeletonTest, TwoGoalBodiesInOneStepRunTheGoalOnce) {
  landed();
  hero().setPosition(400, kFloorTop - 40);  // right above the seam of the two sensors
  t.frames(30);
  // A second run of the goal could show in any of three places, so each is counted: saves of
  // level.json, entries to the result screen, and scores written.
  int levelSaves = 0;
  for (const auto& e : t.trace("save")) levelSaves += e["file"] == "level.json";
  EXPECT_EQ(levelSaves, 2);  // boot's default, then the goal's
  int results = 0;
  for (const auto& e : t.trace("scene")) results += e["name"] == "reloadScene";
  EXPECT_EQ(results, 1);
  EXPECT_EQ(nlohmann::json::parse(t.read("serviceGoogleScore.json")).size(), 1u);
}

TEST_F(SkeletonTest, LeavingDropsEveryGlobalListener) {
  // Without this, the zero below would also pass for a level that had never registered a listener.
  EXPECT_GE(t.engine().events.count(), 3u);
  t.gotoScene("elsewhere");
  EXPECT_EQ(t.engine().events.count(), 0u);
}

TEST_F(SkeletonTest, ALevelEnteredAfterADefeatRunsPhysicsAgain) {
  hero().setX(540);
  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 200));
  EXPECT_FALSE(t.engine().physics.isRunning());  // the defeat paused it
  t.gotoScene("test.level");
  EXPECT_TRUE(t.engine().physics.isRunning());
  // hero() now refers to the hero of the newly entered level. With physics still paused he would
  // hang at his start and y would not grow.
  const float y = hero().y();
  t.frames(5);
  EXPECT_GT(hero().y(), y);
}

TEST_F(SkeletonTest, TheRecordOnEntry) {
  const auto& r = *level().record();
  EXPECT_EQ(r.actualPhase, "test.level");
  EXPECT_EQ(r.nextPhase, "mundo01.fase2");
  EXPECT_EQ(r.status, "happy.png");
  EXPECT_EQ(r.blockBtnNext, false);
  EXPECT_EQ(r.cancelTransitionManager, &t.game().tm);
  EXPECT_FALSE(r.subFase.has_value());
  EXPECT_FALSE(r.sec.has_value());
}

// The shared button set: jump on its up button, or on the nearly invisible zone over it.
class SharedSetLevel : public LevelSkeleton {
 public:
  SharedSetLevel(Game& game, ControlsVariant controls)
      : LevelSkeleton(game, settingsFor(controls)) {}
  static LevelSettings settingsFor(ControlsVariant controls) {
    LevelSettings s = SkeletonLevel::settingsFor();
    s.controls = controls;
    return s;
  }

 protected:
  void build(eng::Group& group) override {
    addBox(group, -50, kFloorTop, 580, 20, staticBody(1, 0.3f, 0.2f), "blockInit");
    addHero(group);
  }
};

struct SharedCase {
  const char* name;
  ControlsVariant controls;
  bool zoneJumps;  ///< a touch in the zone above the up button (420, 190) jumps
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SharedCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SharedCase& c, std::ostream* os) { *os << c.name; }
class SharedSet : public ::testing::TestWithParam<SharedCase> {};

TEST_P(SharedSet, JumpsFromTheBoundControl) {
  TestGame t;
  const ControlsVariant controls = GetParam().controls;
  t.registerScene("test.shared",
                  [controls](Game& g) { return std::make_unique<SharedSetLevel>(g, controls); });
  t.boot("test.shared");
  auto& level = *dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
  ASSERT_TRUE(t.runUntil([&] { return level.jumpReady() == false; }));
  t.frames(20);
  auto jumps = [&] {
    int n = 0;
    for (const auto& c : t.engine().audio->log())
      n += c.op == "play" && c.file == "sounds/jump.ogg";
    return n;
  };
  t.tap(420, 190);
  EXPECT_EQ(jumps(), GetParam().zoneJumps ? 1 : 0);
  // After a jump from the zone this waits for the landing. If the tap did nothing, jumpReady is
  // still false and the wait ends at once.
  ASSERT_TRUE(t.runUntil([&] { return level.jumpReady() == false; }));
  t.frames(20);
  // The tap has left 1 jump or 0 depending on the variant, so the next check is relative to this
  // count.
  const int before = jumps();
  t.engine().input.pressControl("jump");  // the keyboard's jump: the bound control's centre
  t.frames(1);
  EXPECT_EQ(jumps(), before + 1);
  t.engine().input.releaseControl("jump");
  // Direction buttons of the set drive the hero as the level's own do.
  t.engine().input.pressControl("right");
  t.frames(1);
  EXPECT_EQ(level.step(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, SharedSet,
    ::testing::Values(SharedCase{"upButton", ControlsVariant::SharedSet, false},
                      SharedCase{"jumpZone", ControlsVariant::SharedSetWithJumpZone, true}),
    eng::test::PrintedName());

// Number 7 gives mundo01.fase7 followed by mundo01.fase8, 110 points and the progress cell (1, 8).
// The other values are starting defaults that a level taking its settings from forLevel keeps
// unless it overrides them.
TEST(LevelSettings, DefaultsFollowTheLevelNumber) {
  const LevelSettings s = LevelSettings::forLevel(7);
  EXPECT_EQ(s.sceneName, "mundo01.fase7");
  EXPECT_EQ(s.nextPhase, "mundo01.fase8");
  EXPECT_EQ(s.points, 110);
  ASSERT_TRUE(s.progressCell.has_value());
  EXPECT_EQ(s.progressCell->row, 1);
  EXPECT_EQ(s.progressCell->column, 8);
  EXPECT_EQ(LevelSkeleton::kSpeed, 2);
  EXPECT_EQ(s.heroStart.x, 10);
  EXPECT_EQ(s.heroStart.y, 10);
  EXPECT_EQ(s.heroBody.type, eng::BodyType::Dynamic);
  EXPECT_TRUE(s.heroBody.fixedRotation);
  ASSERT_TRUE(s.startBlock.has_value());
  EXPECT_EQ(s.startBlock->x, 0);
  EXPECT_EQ(s.startBlock->y, 160);
  EXPECT_EQ(s.rockSize.x, 30);
  EXPECT_EQ(s.goalSensorOffset, 8);
  EXPECT_TRUE(s.topBanner);
}

}  // namespace
}  // namespace lumidor::test
