// Wall, Alert and Collision: the screen-edge bodies, the defeat sequence and the debris.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "ServiceTest.h"
#include "engine/display/Display.h"
#include "engine/scene/Stage.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

using nlohmann::json;

// Shares one defeat record and a few helpers among the tests. Frames last a thirtieth of a second
// here, so the 500 ms wait after a defeat is 15 frames, and the frame counts below are built on
// that.
class Defeat : public test::ServiceTest {
 protected:
  Defeat() {
    record->actualPhase = "mundo01.fase2";
    record->status = "angry.png";
    record->blockBtnNext = true;
  }
  // Takes the left and top edges, whereas x() and y() report the centre: a box with top 300 and
  // height 10 has y() 305. By default the box has no body, so physics ignores it; a dynamic one
  // falls without turning. The scene group holds the box, so the reference must not outlive the
  // scene.
  eng::Rect& box(float left, float top, float w, float h, bool dynamic = false) {
    eng::Rect& r = engine().display.newRect(engine().stage.sceneGroup(), left, top, w, h);
    if (dynamic) {
      eng::BodyDef def;
      def.type = eng::BodyType::Dynamic;
      def.fixedRotation = true;
      engine().physics.addBody(r, def);
    }
    return r;
  }
  int count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }
  // Member initializers run before the constructor body, so the record already exists when the
  // constructor fills it in.
  std::shared_ptr<SceneRecord> record = std::make_shared<SceneRecord>();
};

TEST_F(Defeat, TheEdgeBodiesBelongToNoSceneAndTheFallSensorIsAt330) {
  Wall& wall = game().wall;
  ASSERT_TRUE(wall.leftWall && wall.bottomWall);
  EXPECT_EQ(wall.leftWall->myName, "leftWall");
  EXPECT_EQ(wall.bottomWall->myName, "bottomWall");
  EXPECT_EQ(wall.leftWall->parent(), &engine().stage.persistent());
  auto left = wall.leftWall->contentBounds();
  EXPECT_FLOAT_EQ(left.xMin, -5);
  EXPECT_FLOAT_EQ(left.xMax, -4);
  EXPECT_FLOAT_EQ(left.yMin, 0);
  EXPECT_FLOAT_EQ(left.yMax, 320);
  EXPECT_FALSE(wall.leftWall->body()->isSensor());
  auto bottom = wall.bottomWall->contentBounds();
  // The screen ends at 320, so the sensor starts 10 below the visible edge.
  EXPECT_FLOAT_EQ(bottom.yMin, 330);
  EXPECT_FLOAT_EQ(bottom.yMax, 331);
  EXPECT_LE(bottom.xMin, -5);
  EXPECT_GE(bottom.xMax, 475 + 100);  // past the right edge, where some levels let the hero fall
  EXPECT_TRUE(wall.bottomWall->body()->isSensor());
  EXPECT_FALSE(wall.leftWall->isVisible());

  t.gotoScene("mainMenu");
  t.gotoScene("test");
  EXPECT_TRUE(wall.leftWall && wall.bottomWall);  // they outlive every scene
}

TEST_F(Defeat, AHeroOnTheBottomEdgeIsNotInTheSensorOneThatFallsPassesThrough) {
  std::vector<std::string> phases;
  engine().events.addCollision([&](const eng::CollisionEvent& e) {
    // Both boxes are called "guy", so this filter cannot tell them apart; a single began and ended
    // pair shows that just one of them met the sensor.
    if (e.between("guy", "bottomWall")) phases.push_back(eng::toString(e.phase));
  });
  // A floor whose top is the bottom edge.
  engine().physics.addBody(box(100, 320, 200, 10), eng::BodyDef{});
  // Lands on the floor with its lower edge at 320 and its centre at 315, still 10 above the
  // sensor.
  eng::Rect& standing = box(150, 300, 10, 10, true);
  standing.myName = "guy";
  // The floor covers x 100 to 300, so this box at 400 misses it. Once its centre is below 340, its
  // top is below 335 and has cleared the sensor, which ends at 331.
  eng::Rect& falling = box(400, 250, 10, 10, true);
  falling.myName = "guy";
  t.frames(90);
  EXPECT_NEAR(standing.y(), 315, 1);
  EXPECT_GT(falling.y(), 340);
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(Defeat, CollisionStopsTheSawPausesPhysicsAndHandsOverAfter500ms) {
  game().sound.playGear();
  game().sound.playCrush();
  // Copied now because the hand-over resets the field to 0, and the channel number is still needed
  // to ask whether it plays.
  const eng::Channel crush = game().sound.crushChannel;
  int frames = 0;
  engine().events.addEnterFrame([&] { ++frames; });
  game().wall.collision("mundo01.fase2", record);
  EXPECT_TRUE(t.logged("colidiu"));
  EXPECT_EQ(game().sound.gearChannel, 0);
  EXPECT_FALSE(engine().physics.isRunning());
  record->status = "angry.png";  // the record as it is when the timer fires goes over

  // 14 frames are about 467 ms, just short of the wait. Frame listeners keep running meanwhile,
  // although physics is stopped.
  t.frames(14);
  EXPECT_EQ(t.sceneName(), "test");
  EXPECT_EQ(frames, 14);
  t.frames(1);
  EXPECT_EQ(t.sceneName(), "reloadScene");
  EXPECT_EQ(game().receivedRecord(), record);
  EXPECT_EQ(t.trace("scene").back()["record"], record->toJson());
  EXPECT_FALSE(engine().audio->isPlaying(crush));
  EXPECT_EQ(game().sound.crushChannel, 0);
  t.frames(5);
  // Still 14, not 15: the timer fires and drops the listeners before the frame listeners of the
  // fifteenth frame would run.
  EXPECT_EQ(frames, 14);  // every global listener was dropped
}

TEST_F(Defeat, ASecondDefeatDuringTheWaitChangesSceneOnce) {
  game().wall.collision("mundo01.fase2", record);
  t.frames(5);
  game().wall.collision("mundo01.fase2", record);
  // 5 + 10 makes 15 frames since the first defeat. Had the second call restarted the wait, the
  // change would come at frame 20; the 30 frames further on give a second timer time to show
  // itself.
  t.frames(10);
  EXPECT_EQ(t.sceneName(), "reloadScene");  // 500 ms after the first
  t.frames(30);
  EXPECT_EQ(count(sceneChanges(), "reloadScene"), 1);
}

TEST_F(Defeat, ThePauseOverlayHoldsTheHandOverUntilResumed) {
  game().wall.collision("mundo01.fase2", record);
  t.frames(5);
  game().timerStash.pauseAll();
  // Far longer than the wait, so a timer that kept counting would have fired. 5 of its 15 frames
  // are used up, which leaves 10 after the resume: not yet due after 9, and past due after 2 more.
  t.frames(300);
  EXPECT_EQ(t.sceneName(), "test");
  game().timerStash.resumeAll();
  t.frames(9);
  EXPECT_EQ(t.sceneName(), "test");
  t.frames(2);
  EXPECT_EQ(t.sceneName(), "reloadScene");
}

TEST_F(Defeat, ACancelledWaitLeavesTheNextDefeatWorking) {
  game().wall.collision("mundo01.fase2", record);
  t.frames(3);
  game().timerStash.cancelAll();  // e.g. the pause overlay's menu icon, then the menu's entry
  t.frames(30);
  EXPECT_EQ(count(sceneChanges(), "reloadScene"), 0);
  // Repeated defeats during a wait are ignored, so cancelling must also end that state, or this
  // call would do nothing and the hero's death would lead nowhere.
  game().wall.collision("mundo01.fase2", record);
  t.frames(16);
  EXPECT_EQ(count(sceneChanges(), "reloadScene"), 1);
}

// The hero covers 100 to 110 both ways and the spikes 95 to 105 and 105 to 115, so each spike
// alone would kill. The objects are passed through Refs, read anew at every call, because a Ref
// turns empty once its object is gone while a plain reference would dangle.
TEST_F(Defeat, TwoDestroyPlayerCallsInOneFrameKillOnce) {
  eng::Rect& hero = box(100, 100, 10, 10, true);
  hero.myName = "guy";
  eng::Rect& spike1 = box(95, 95, 10, 10);
  eng::Rect& spike2 = box(105, 105, 10, 10);
  eng::Ref<eng::DisplayObject> heroRef(hero);
  eng::Ref<eng::DisplayObject> s1(spike1), s2(spike2);
  int calls = 0;
  engine().events.addEnterFrame([&] {
    ++calls;
    game().collision.destroyPlayer(s1.get(), heroRef.get(), record);
    game().collision.destroyPlayer(s2.get(), heroRef.get(), record);
  });
  t.frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(heroRef);
  EXPECT_EQ(soundCount("play", "sounds/arg.ogg"), 1);
  t.frames(20);
  // The scene change comes only about 15 frames after the death, so a listener dropped as late as
  // that would have been called many more times.
  EXPECT_EQ(calls, 1);  // the level's per-frame listener went with the hero
  EXPECT_EQ(count(sceneChanges(), "reloadScene"), 1);
  EXPECT_EQ(soundCount("play", "sounds/arg.ogg"), 1);
}

TEST_F(Defeat, DestroyPlayerWithoutOverlapOrWithAMissingObjectDoesNothing) {
  eng::Rect& hero = box(100, 100, 10, 10, true);
  eng::Rect& far = box(300, 100, 10, 10);
  game().collision.destroyPlayer(&far, &hero, record);
  game().collision.destroyPlayer(nullptr, &hero, record);
  game().collision.destroyPlayer(&far, nullptr, record);
  // Twice the length of the wait, so a defeat started by mistake would have changed the scene by
  // now.
  t.frames(30);
  EXPECT_FALSE(hero.isRemoved());
  EXPECT_EQ(soundCount("play", "sounds/arg.ogg"), 0);
  EXPECT_EQ(t.sceneName(), "test");
}

struct OverlapCase {
  const char* name;
  float ax, ay, aw, ah, bx, by, bw, bh;  // left, top, width, height
  bool overlap;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failure would print the raw bytes of the struct.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

// Touching counts as overlap, even at the single point (10, 10) of sharedCorner, while a gap of
// half a unit does not. In "crossing" neither box has a corner inside the other, so a test of
// corners alone would miss it.
const std::vector<OverlapCase> kOverlaps = {
    {"apart", 0, 0, 10, 10, 20, 0, 10, 10, false},
    {"sharedVerticalEdge", 0, 0, 10, 10, 10, 0, 10, 10, true},
    {"sharedHorizontalEdge", 0, 0, 10, 10, 0, 10, 10, 10, true},
    {"sharedCorner", 0, 0, 10, 10, 10, 10, 10, 10, true},
    {"justApartBelow", 0, 0, 10, 10, 0, 10.5f, 10, 10, false},
    {"inside", 0, 0, 100, 100, 40, 40, 10, 10, true},
    {"crossing", 0, 40, 100, 10, 40, 0, 10, 100, true},
    {"sameXApartInY", 0, 0, 10, 10, 0, 50, 10, 10, false},
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Overlap : public Defeat, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(Overlap, IsInclusiveAndSymmetric) {
  const OverlapCase& c = GetParam();
  eng::Rect& a = box(c.ax, c.ay, c.aw, c.ah);
  eng::Rect& b = box(c.bx, c.by, c.bw, c.bh);
  EXPECT_EQ(Collision::start(&a, &b), c.overlap);
  EXPECT_EQ(Collision::start(&b, &a), c.overlap);
  EXPECT_FALSE(Collision::start(&a, nullptr));
  EXPECT_FALSE(Collision::start(nullptr, &b));
}

INSTANTIATE_TEST_SUITE_P(Cases, Overlap, ::testing::ValuesIn(kOverlaps), eng::test::PrintedName());

TEST_F(Defeat, TheDebrisBurstHolds180RectanglesWithinTheirRanges) {
  auto debris = game().alert.animationDie();
  ASSERT_EQ(debris->numChildren(), 180);
  // The burst comes back without a parent and shows in a scene only after the caller inserts it.
  EXPECT_EQ(debris->parent(), nullptr);
  // Both start outside the expected range, so the first piece replaces them.
  float minScale = 2, maxScale = 0;
  for (int i = 0; i < debris->numChildren(); ++i) {
    auto* piece = dynamic_cast<eng::Rect*>(&debris->child(i));
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->body(), nullptr);
    EXPECT_GE(piece->width(), 1);
    EXPECT_LE(piece->width(), 10);
    EXPECT_GE(piece->height(), 1);
    EXPECT_LE(piece->height(), 10);
    EXPECT_EQ(piece->width(), std::floor(piece->width()));
    // Positions may lie beyond the 480 by 320 screen.
    EXPECT_GE(piece->x(), 1);
    EXPECT_LE(piece->x(), 580);
    EXPECT_GE(piece->y(), 1);
    EXPECT_LE(piece->y(), 420);
    EXPECT_GE(piece->rotation(), 1);
    EXPECT_LE(piece->rotation(), 360);
    EXPECT_EQ(piece->xScale(), piece->yScale());
    minScale = std::min(minScale, piece->xScale());
    maxScale = std::max(maxScale, piece->xScale());
    EXPECT_EQ(piece->paint.fill.r, 200);
    EXPECT_EQ(piece->paint.fill.g, 10);
    EXPECT_EQ(piece->paint.fill.b, 100);
  }
  // The limits fit n / 150 + 0.5: n = 1 gives about 0.507 and n = 120 gives 1.3. The small margin
  // absorbs float rounding.
  EXPECT_GE(minScale, 1.0f / 150 + 0.5f - 1e-5f);
  EXPECT_LE(maxScale, 1.3f + 1e-5f);
  engine().stage.sceneGroup().insert(debris);  // the caller puts it into its scene
  EXPECT_EQ(debris->parent(), &engine().stage.sceneGroup());
}

TEST(DebrisSeed, TheSameSeedScattersTheSameWay) {
  // Builds a whole new game for each call, so equal results come from the seed and not from shared
  // random state. Only the x positions are compared.
  auto layout = [](std::uint32_t seed) {
    test::TestGame t(test::TestGameOptions{.seed = seed, .dataDir = {}, .assetDir = {}});
    t.registerScene("test", [](eng::Group&, eng::Group&) {});
    t.boot("test");
    auto debris = t.game().alert.animationDie();
    std::vector<float> xs;
    for (int i = 0; i < debris->numChildren(); ++i) xs.push_back(debris->child(i).x());
    return xs;
  };
  EXPECT_EQ(layout(7), layout(7));
  EXPECT_NE(layout(7), layout(8));
}

}  // namespace
}  // namespace lumidor
