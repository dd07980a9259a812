// What the skeleton offers the levels beyond the basic rules: records and motions, controls a
// level places itself, hooks on the controls, deaths told by their parts, one-shot endings,
// any key tag, the restarting theme, and falls judged in world coordinates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "game/Game.h"
#include "game/classes/Controle.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "levelFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

constexpr float kFloorTop = 200;

/// A floor and the hero; everything else comes from the test through `extra`.
class PiecesLevel : public LevelSkeleton {
 public:
  using Extra = std::function<void(PiecesLevel&, eng::Group&)>;
  PiecesLevel(Game& game, LevelSettings s, Extra extra)
      : LevelSkeleton(game, std::move(s)), extra_(std::move(extra)) {}
  // Starts from level 1 under a scene name of its own. The start block goes because build lays a
  // floor with that tag itself.
  static LevelSettings base() {
    LevelSettings s = LevelSettings::forLevel(1);
    s.sceneName = s.actualPhase = "test.pieces";
    s.startBlock.reset();
    return s;
  }

  // The protected pieces, for the tests.
  using LevelSkeleton::add;
  using LevelSkeleton::addControls;
  using LevelSkeleton::addHero;
  using LevelSkeleton::addJumpZone;
  using LevelSkeleton::addKey;
  using LevelSkeleton::addOrbit;
  using LevelSkeleton::beginEnding;
  using LevelSkeleton::end;
  using LevelSkeleton::goalSequence;
  using LevelSkeleton::phase;
  using LevelSkeleton::tweenChain;

  eng::Engine& engine() { return engine_; }
  std::vector<std::string> opened;
  std::vector<std::pair<float, eng::TouchPhase>> directions;
  int jumpsHeard = 0;

 protected:
  // The order is also the drawing order: floor, then the test's pieces, then the hero. If extra
  // has already placed a hero, for example inside a view, a second one must not be added, hence
  // the check.
  void build(eng::Group& group) override {
    add(group, Box{-50, kFloorTop, 580, 20, tags::kStartBlock});
    if (extra_) extra_(*this, group);
    if (!hero()) addHero(group);
  }
  void openingAction(eng::DisplayObject& key) override { opened.push_back(key.myName); }
  void onDirection(float step, eng::TouchPhase phase) override {
    directions.emplace_back(step, phase);
  }
  void onJump() override { ++jumpsHeard; }

 private:
  Extra extra_;
};

class Pieces : public ::testing::Test {
 protected:
  // The scene's factory holds copies of the settings and of extra because it runs again each time
  // the scene is entered. The level is built during boot, so pointers that extra fills through
  // captured references are ready when boot returns.
  void boot(LevelSettings s, PiecesLevel::Extra extra = {}) {
    t.registerScene("test.pieces",
                    [s, extra](Game& g) { return std::make_unique<PiecesLevel>(g, s, extra); });
    t.registerScene("elsewhere", [](eng::Group&, eng::Group&) {});
    t.boot("test.pieces");
  }
  PiecesLevel& level() { return *dynamic_cast<PiecesLevel*>(t.engine().scenes.current()); }
  int played(const std::string& file) {
    int n = 0;
    for (const auto& c : t.engine().audio->log()) n += c.op == "play" && c.file == file;
    return n;
  }
  // A higher index is drawn on top. A missing object gives -1, which is below every real index.
  int indexIn(eng::Group& g, const eng::DisplayObject* o) { return o ? g.indexOf(*o) : -1; }
  TestGame t;
};

// The first frame uses phase 0, so x is 100 + 30 * cos(0.5), about 126.3, and y is 50. The counter
// advances only after the move: after 12 frames it stands at 12 * 0.1 = 1.2, and the box, turning
// by 4 a frame, is at 48.
TEST_F(Pieces, AnOrbitFollowsItsFormulaOnThePhaseCounter) {
  eng::DisplayObject* moved = nullptr;
  LevelSettings s = PiecesLevel::base();
  s.phaseStep = 0.1;
  boot(s, [&](PiecesLevel& l, eng::Group& g) {
    moved = &l.add(g, Box{0, 0, 10, 10, nullptr, std::nullopt});
    l.addOrbit(
        *moved,
        Orbit{.cx = 100, .cy = 50, .rx = 30, .ry = 20, .kx = 2, .ky = 3, .px = 0.5, .spin = 4});
  });
  const eng::Ref<eng::DisplayObject> obj(moved);
  for (int frame = 1; frame <= 12; ++frame) {
    t.frames(1);
    const double phase = 0.1 * (frame - 1);  // each frame moves by the phase it starts on
    EXPECT_NEAR(obj->x(), 100 + 30 * std::cos(2 * phase + 0.5), 1e-3) << frame;
    EXPECT_NEAR(obj->y(), 50 + 20 * std::sin(3 * phase), 1e-3) << frame;
    EXPECT_NEAR(obj->rotation(), 4.0 * frame, 1e-3) << frame;
  }
  EXPECT_NEAR(level().phase(), 1.2, 1e-9);
}

TEST_F(Pieces, ATweenChainRunsItsLinksInTurnForEver) {
  eng::DisplayObject* moved = nullptr;
  boot(PiecesLevel::base(), [&](PiecesLevel& l, eng::Group& g) {
    moved = &l.add(g, Box{0, 0, 10, 10, nullptr, std::nullopt});
    l.tweenChain(*moved, {{.time = 100, .x = 60}, {.time = 200, .x = 0, .delay = 100}});
  });
  const eng::Ref<eng::DisplayObject> obj(moved);
  std::vector<float> ends;
  // Three whole rounds: 100 ms out, 100 ms wait, 200 ms back.
  float last = obj->x();
  // Tells which end is expected next, so that the box resting at 60 through the wait is recorded
  // once and not on every frame.
  bool out = true;
  // One round takes 400 ms, which is 12 frames here. The 6 extra frames leave room for the last
  // arrival.
  for (int frame = 0; frame < 3 * 12 + 6; ++frame) {
    t.frames(1);
    const float x = obj->x();
    if (out && x == 60) ends.push_back(x), out = false;
    if (!out && x == 0 && last != 0) ends.push_back(x), out = true;
    last = x;
  }
  EXPECT_GE(ends.size(), 6u);         // out and back, three times
  EXPECT_LE(t.game().tm.goingOn, 1);  // one link at a time, none left behind
}

TEST_F(Pieces, ControlsGoWhereTheLevelPlacesThem) {
  eng::DisplayObject* before = nullptr;
  eng::DisplayObject* after = nullptr;
  boot(PiecesLevel::base(), [&](PiecesLevel& l, eng::Group& g) {
    before = &l.add(g, Box{0, 0, 10, 10, nullptr, std::nullopt});
    l.addControls(g);
    after = &l.add(g, Box{0, 0, 10, 10, nullptr, std::nullopt});
  });
  eng::Group& g = t.engine().stage.sceneGroup();
  const int jump = indexIn(g, level().control("jump"));
  EXPECT_LT(indexIn(g, before), indexIn(g, level().control("left")));
  EXPECT_GT(indexIn(g, after), jump);
  // A level that never places them gets them on top of everything.
  TestGame other;
  // Passing nullptr leaves extra empty, so build skips it and nothing calls addControls. The level
  // then has to add the controls itself after the hero, which makes jump the last child.
  other.registerScene("test.pieces", [](Game& game) {
    return std::make_unique<PiecesLevel>(game, PiecesLevel::base(), nullptr);
  });
  other.boot("test.pieces");
  eng::Group& og = other.engine().stage.sceneGroup();
  auto* lvl = dynamic_cast<PiecesLevel*>(other.engine().scenes.current());
  EXPECT_EQ(indexIn(og, lvl->control("jump")), og.numChildren() - 1);
}

TEST_F(Pieces, TheJumpZoneCanBePlacedOnItsOwnAboveAWipe) {
  LevelSettings s = PiecesLevel::base();
  s.controls = ControlsVariant::SharedSetWithJumpZone;
  eng::DisplayObject* wipe = nullptr;
  boot(s, [&](PiecesLevel& l, eng::Group& g) {
    l.addControls(g);
    // The wipe covers x 360..480 and y 170..320. The button set goes under it and the zone over
    // it, which works only because the zone can be added by a call separate from addControls.
    wipe = &l.add(g, Box{360, 170, 120, 150, nullptr, std::nullopt});
    l.addJumpZone(g);
  });
  eng::Group& g = t.engine().stage.sceneGroup();
  const eng::DisplayObject* up = t.game().controle.up.get();
  const eng::DisplayObject* zone = t.game().controle.upZone.get();
  EXPECT_LT(indexIn(g, up), indexIn(g, wipe));
  EXPECT_GT(indexIn(g, zone), indexIn(g, wipe));
  EXPECT_EQ(level().control("jump"), zone);
}

TEST_F(Pieces, HooksHearDirectionTouchesAndJumps) {
  boot(PiecesLevel::base());
  // A jump before the first contact is ignored, so without this wait the jump hook would stay
  // silent.
  ASSERT_TRUE(t.runUntil([&] { return level().jumpReady() == false; }));
  t.engine().input.pressControl("right");
  t.frames(1);
  t.engine().input.releaseControl("right");
  t.frames(1);
  ASSERT_GE(level().directions.size(), 2u);
  EXPECT_EQ(level().directions.front(), std::make_pair(2.0f, eng::TouchPhase::Began));
  EXPECT_EQ(level().directions.back(), std::make_pair(2.0f, eng::TouchPhase::Ended));
  EXPECT_EQ(level().jumpsHeard, 0);
  t.engine().input.pressControl("jump");
  t.frames(1);
  EXPECT_EQ(level().jumpsHeard, 1);
}

// The flags spell out the expected effects separately from the Ending, so changing what a
// ready-made ending does fails its row here.
struct DeathCase {
  const char* name;
  Ending death;
  bool crushSound, debris, registryFrozen, registryCleared, stashCancelled;
};
void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
// Pieces already derives from ::testing::Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class Deaths : public Pieces, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Deaths, ADeathDoesWhatItsStepsSay) {
  const DeathCase& c = GetParam();
  eng::DisplayObject* mover = nullptr;
  boot(PiecesLevel::base(), [&](PiecesLevel& l, eng::Group& g) {
    mover = &l.add(g, Box{0, 0, 10, 10, nullptr, std::nullopt});
    // Five seconds outlast the check, so the registry keeps an entry that is gone only if the
    // death clears it.
    l.tweenChain(*mover, {{.time = 5000, .x = 400}});
  });
  t.frames(3);
  ASSERT_FALSE(t.game().timerStash.db.empty());
  // Read before the ending, since a death with cancelStash drops this timer. Its absence
  // afterwards is what the check looks for.
  const eng::TimerId clock = t.game().timerStash.db.front();  // the run clock
  level().end(c.death);
  // A fading death gets 5 frames to show its effects; the others must have done everything within
  // 1.
  t.frames(c.death.fade ? 5 : 1);
  EXPECT_EQ(played("sounds/arg.ogg"), c.crushSound ? 1 : 0);
  int debris = 0;
  // Debris is recognised as a nested group among the scene's direct children. The level built here
  // has no other group, and one added to it would be counted as debris too.
  eng::Group& g = t.engine().stage.sceneGroup();
  for (int i = 0; i < g.numChildren(); ++i)
    debris += dynamic_cast<eng::Group*>(&g.child(i)) != nullptr;
  EXPECT_EQ(debris, c.debris ? 1 : 0);
  EXPECT_EQ(t.game().tm.paused, c.registryFrozen);
  EXPECT_EQ(t.game().tm.db.empty(), c.registryCleared);
  const auto& stash = t.game().timerStash.db;
  EXPECT_EQ(std::find(stash.begin(), stash.end(), clock) == stash.end(), c.stashCancelled);
  EXPECT_FALSE(level().hero()->isVisible());
  EXPECT_EQ(level().record()->status, "angry.png");
  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 60));
}

// frozen and cleared are expected to change only the registry step: frozen(kCrushDeath) has the
// flags of the crush row plus registryFrozen, and cleared(kSilentPlainDeath) those of the silent
// row plus registryCleared.
INSTANTIATE_TEST_SUITE_P(
    Steps, Deaths,
    ::testing::Values(
        DeathCase{"crush", kCrushDeath, true, true, false, false, false},
        DeathCase{"plain", kPlainDeath, true, false, false, false, false},
        DeathCase{"silentPlain", kSilentPlainDeath, false, false, false, false, false},
        DeathCase{"frozen", frozen(kCrushDeath), true, true, true, false, false},
        DeathCase{"fireball", cleared(kSilentPlainDeath), false, false, false, true, false},
        DeathCase{"stashToo",
                  Ending{.crushSound = true, .cancelStash = true, .hideHero = true, .debris = true},
                  true, true, false, false, true},
        DeathCase{"fade",
                  Ending{.crushSound = true,
                         .fade = true,
                         .registry = Registry::Freeze,
                         .hideHero = true,
                         .debris = true},
                  true, true, true, false, false}),
    eng::test::PrintedName());

TEST_F(Pieces, OneEndingOnlyWhateverCallsFollowInTheSameFrame) {
  boot(PiecesLevel::base());
  t.frames(3);
  // The first call wins, and the later ones, the goal included, must leave no trace. Had the goal
  // run as well, level.json would have been saved a second time.
  level().end(kCrushDeath);
  level().end(kCrushDeath);
  level().goalSequence();
  EXPECT_FALSE(level().beginEnding());  // a level's own ending is refused too
  EXPECT_EQ(played("sounds/arg.ogg"), 1);
  int levelSaves = 0;
  for (const auto& e : t.trace("save")) levelSaves += e["file"] == "level.json";
  EXPECT_EQ(levelSaves, 1);  // boot's default only: the goal never ran
  ASSERT_TRUE(t.runUntil([&] { return t.sceneName() == "reloadScene"; }, 60));
  EXPECT_EQ(t.trace("scene").back()["record"]["status"], "angry.png");
}

TEST_F(Pieces, EveryKeyTagIsTakenOnceWithItsOwnOpening) {
  LevelSettings s = PiecesLevel::base();
  s.keyTags = {tags::kKey, tags::kKey2};
  boot(s, [](PiecesLevel& l, eng::Group& g) {
    l.addKey(g, 12, kFloorTop - 8, tags::kKey2);  // under the hero's drop
    l.addKey(g, 80, kFloorTop - 8);
  });
  ASSERT_TRUE(t.runUntil([&] { return level().opened.size() == 1; }, 60));
  EXPECT_EQ(level().opened.front(), tags::kKey2);
  // The control stays held. From about x 10 to the key at 80 is 70 points, or 35 frames at 2
  // points a frame, well inside the limit of 90.
  t.engine().input.pressControl("right");
  ASSERT_TRUE(t.runUntil([&] { return level().opened.size() == 2; }, 90));
  // Leaves time for another contact with a key already taken, which would add an entry or a sound.
  t.frames(10);
  EXPECT_EQ(level().opened, (std::vector<std::string>{tags::kKey2, tags::kKey}));
  EXPECT_EQ(played("sounds/getKey.ogg"), 2);
}

TEST_F(Pieces, ARestartingThemeReplacesTheRunningCopy) {
  LevelSettings s = PiecesLevel::base();
  s.themeStart = ThemeStart::Restart;
  boot(s);                     // enters with no theme yet
  t.gotoScene("test.pieces");  // and again, with its own theme running
  t.frames(1);
  // Reads the log as a running count: a theme start adds one and a stop takes one away, giving 1,
  // 0, 1 over the two entries. The lower limit of zero keeps stops logged while no theme runs from
  // making it negative.
  int playing = 0;
  for (const auto& c : t.engine().audio->log()) {
    if (c.op == "play" && c.file == "sounds/theme.ogg") ++playing;
    if (c.op == "stop" && c.channel != 0) playing = std::max(0, playing - 1);
  }
  EXPECT_EQ(played("sounds/theme.ogg"), 2);
  EXPECT_EQ(playing, 1);
}

// A scrolling view moves the groups above the hero: the safety net judges the hero's place in
// the world, not on screen.
TEST_F(Pieces, TheSafetyNetUsesWorldCoordinates) {
  struct Case {
    float viewY, heroY;
    bool falls;
  };
  // In the first case the view's offset puts a hero at 420 on screen at 420 - 300 = 120, in plain
  // sight, yet he has fallen. In the second he is at 185, just above the floor, but on screen at
  // 185 + 250 = 435, and must not count as fallen.
  for (const Case c : {Case{-300, 420, true}, Case{250, 185, false}}) {
    TestGame game;
    LevelSettings s = PiecesLevel::base();
    s.heroStart = {10, c.heroY};
    s.fall = kFall;
    game.registerScene("test.pieces", [s, c](Game& g) {
      return std::make_unique<PiecesLevel>(g, s, [c](PiecesLevel& l, eng::Group& group) {
        eng::Group& view = l.engine().display.newGroup(group);
        view.setY(c.viewY);
        l.add(view, Box{-50, kFloorTop, 580, 20, tags::kStartBlock});
        l.addHero(view);
      });
    });
    game.boot("test.pieces");
    game.frames(20);
    // The order of the two conditions matters. Once the result screen is up, the current scene is
    // no level and the cast would give null, so the scene's name is checked first.
    EXPECT_EQ(game.trace("scene").back()["name"] == "reloadScene" ||
                  dynamic_cast<LevelSkeleton*>(game.engine().scenes.current())->ended(),
              c.falls)
        << c.viewY;
  }
}

// The sky is the rectangle each level's table gives, drawn first of all.
TEST(LevelSky, EachLevelsSkyHasTheSizeAndCornerOfItsTable) {
  struct Sky {
    const char* scene;
    eng::Bounds box;  // left, top, right, bottom
  };
  const Sky skies[] = {
      {"mundo01.fase1", {-50, 0, 530, 320}},     {"mundo01.fase5", {-50, 0, 580, 320}},
      {"mundo01.fase6", {-50, 0, 580, 320}},     {"mundo01.fase10", {-50, 0, 580, 320}},
      {"mundo01.fase11", {-50, -50, 1870, 320}}, {"mundo01.fase12", {-50, -50, 1870, 320}},
  };
  for (const Sky& sky : skies) {
    SCOPED_TRACE(sky.scene);
    LevelRun run(sky.scene);
    eng::Group& group = run.t.engine().stage.sceneGroup();
    ASSERT_GT(group.numChildren(), 0);
    // The first child is drawn first and so lies behind everything else. A scene whose first child
    // is not a rectangle ends the whole test here, and the scenes after it are not checked.
    auto* rect = dynamic_cast<eng::Rect*>(group.children().front().get());
    ASSERT_TRUE(rect);
    const eng::Bounds b = rect->parentBounds();
    EXPECT_FLOAT_EQ(b.xMin, sky.box.xMin);
    EXPECT_FLOAT_EQ(b.yMin, sky.box.yMin);
    EXPECT_FLOAT_EQ(b.xMax, sky.box.xMax);
    EXPECT_FLOAT_EQ(b.yMax, sky.box.yMax);
  }
}

}  // namespace
}  // namespace lumidor::test
