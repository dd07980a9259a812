// Level 13: hidden pillars over a drop under a row of spinning gears. Colour pads that change
// every second throw the hero each its own way, white pads bounce, the key lifts the gate in
// the middle, and gear 4 starts pounding once the hero is past the first pillar. There is no
// goal: the line at the right edge writes the checkpoint and leads on to the sub-level.

#include <iterator>
#include <string>
#include <utility>

#include "engine/display/Display.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/time/Tweens.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/timeAttack/WorldRun.h"
#include "game/mundo01/checkpoint.h"
#include "game/mundo01/colourPads.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

constexpr eng::Vec2 kStart{15, 180};
constexpr eng::Vec2 kStartPastCheckpoint{460, 180};  // 15 points short of the exit line

LevelSettings fase13Settings() {
  LevelSettings s = LevelSettings::forLevel(13);
  s.nextPhase = "mundo01.fase14";
  s.points.reset();  // the sub-level scores the pair
  s.progressCell.reset();
  s.controls = ControlsVariant::SharedSetWithJumpZone;
  s.heroStart = kStart;
  s.startBlock.reset();  // block 1 instead
  s.goal.reset();        // the exit is this level's own ending
  s.deadly = {{tags::kSpikedWheel, kCrushDeath}};
  return s;
}

constexpr Picture kWorldArt{"img/fase13/cenario.png", 580, 550, 238, 200};

constexpr Box kBlock1{0, 213, 21, 120, tags::kStartBlock};
constexpr Box kPillars[] = {{136, 213, 30, 150, tags::kStartBlock},  // 2
                            {326, 213, 30, 150, tags::kStartBlock},  // 3, under the gate
                            {453, 213, 30, 150, tags::kStartBlock},  // 4, at the exit
                            {326, -2, 30, 150, tags::kStartBlock}};  // 5, above the gate

constexpr eng::BodyDef kLine = [] {
  eng::BodyDef d = kSolid;
  d.isSensor = true;
  return d;
}();
constexpr Box kLineSensor1{165, 0, 1, 300, tags::kLineSensor1, kLine};
constexpr Box kExitLine{480, 0, 1, 300, tags::kExitLine, kLine};

constexpr Picture kExitSign{"img/flagNext.png", 15, 17, 470, 200};
constexpr eng::BodyDef kKeyBody{.density = 0, .friction = 0, .bounce = 0, .isSensor = true};
constexpr Picture kKey{"img/fase5/key.png", 10, 12, 220, 170, tags::kKey, kKeyBody};
constexpr Picture kGate{"img/fase9/gate.png", 9, 64, 320, 180, tags::kGate, kSlick};
constexpr float kGateOpenY = 110;  // clear of the passage between blocks 5 and 3
// No rule of this level uses its tag.
constexpr Box kTopRightBlock{461, 74, 20, 16, tags::kGoal};

constexpr eng::BodyDef kBouncy = solid(1, 0.3f, 1);
constexpr Picture kWhitePads[] = {
    {"img/fase13/jump_white.png", 17, 32, 200, 220, nullptr, kBouncy},
    {"img/fase13/jump_white.png", 17, 32, 270, 220, nullptr, kBouncy}};

// The two pads do not share a code: red throws pad 1's rider forward but pad 2's straight up.
constexpr ColourPad kPads[] = {
    {tags::kPad1,
     80,
     220,
     {{kPadRed, {60, -170}}, {kPadGreen, {0, -300}}, {kPadBlue, {-100, -300}}}},
    {tags::kPad2,
     410,
     220,
     {{kPadRed, {0, -300}}, {kPadBlue, {60, -170}}, {kPadGreen, {-100, -300}}}}};

// Gears: a body of radius 30 (gear 7: 8), spun every frame; gear 4 also pounds.
constexpr eng::BodyDef kGearBody{.radius = 30};
constexpr eng::BodyDef kSmallGearBody{.radius = 8};
constexpr const char* kGearImage = "img/fase5/engrenagem.png";
constexpr Picture kGears[] = {{kGearImage, 70, 68, -15, 102, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 60, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 140, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 215, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 288, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 396, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 472, 95, tags::kSpikedWheel, kSmallGearBody}};
constexpr float kGearSpin[] = {6, -6, 5, -5, -7, 6, 5};
constexpr std::size_t kPoundingGear = 3;  // gear 4
// Down at once, then up and down again after a rest of 2 s at either end.
constexpr TweenLink kPoundDown{.time = 500, .y = 200};
constexpr TweenLink kPoundCycle[] = {{.time = 500, .y = 80, .delay = 2000},
                                     {.time = 500, .y = 200, .delay = 2000}};

// The white square that fills the screen from the bottom once the exit is reached.
constexpr float kWipeLeft = 220, kWipeTop = 320, kWipeSize = 20, kWipeRadius = 10;
constexpr float kWipeGrowth = 50;  // points of width and height a frame
constexpr float kWipeTurn = 20;    // degrees a frame

constexpr double kExitHandOverMs = 400;
constexpr const char* kSubLevel = "mundo01.fase13_2";

// ---- Its own behaviour ----------------------------------------------------------------------

class fase13 : public LevelSkeleton {
 public:
  explicit fase13(Game& game)
      : LevelSkeleton(game, fase13Settings()), pads_(engine_, game.timerStash, std::size(kPads)) {}

 protected:
  void build(eng::Group& group) override {
    // While the checkpoint holds, the run starts beside the exit; a watched run starts where
    // its player did, at the level's start, and so does a whole-world run, whose time would
    // mean nothing with most of the level skipped.
    const bool watch = game_.runs.aboutToWatch(settings_.sceneName);
    const bool fromStart = watch || game_.worldRun.active();
    if (!fromStart && kLevel13Checkpoint.reached(game_.score2)) {
      settings_.heroStart = kStartPastCheckpoint;
      partWay_ = true;
    }
    // The exit's save is made ready now: the frame that reaches the exit allocates nothing.
    if (!watch) checkpoint_ = kLevel13Checkpoint.ready(game_.score2, 1);

    add(group, kWorldArt);
    addAll(group, kPillars);
    add(group, kLineSensor1);
    add(group, kExitLine);
    for (std::size_t i = 0; i < std::size(kGears); ++i) {
      eng::Image& gear = add(group, kGears[i]);
      addOrbit(gear, Orbit{.cx = gear.x(), .cy = gear.y(), .spin = kGearSpin[i]});
      if (i == kPoundingGear) poundingGear_ = gear;
    }
    add(group, kExitSign);
    add(group, kKey);
    add(group, kBlock1);
    gate_ = add(group, kGate);
    add(group, kTopRightBlock);
    pads_.add(group, kPads[0]);
    addAll(group, kWhitePads);
    pads_.add(group, kPads[1]);
    addHero(group);
    addControls(group);
    wipe_ = engine_.display.newRoundedRect(group, kWipeLeft, kWipeTop, kWipeSize, kWipeSize,
                                           kWipeRadius);
    addJumpZone(group);
    pads_.stock();
  }

  void onFrame() override {
    if (!exitReached_) return;
    if (eng::DisplayObject* w = wipe_.get()) {
      const float scale = w->xScale() + kWipeGrowth / kWipeSize;
      w->setScale(scale, scale);
      w->setRotation(w->rotation() + kWipeTurn);
    }
  }

  void onContact(const eng::CollisionEvent& e) override {
    if (e.phase != eng::ContactPhase::Began) return;
    if (e.between(tags::kHero, tags::kExitLine)) exit();
    pads_.contact(e, hero());
    if (e.between(tags::kHero, tags::kLineSensor1)) startPounding();
  }

  // The gate rises clear of the passage; no gate sound, only the key's.
  void openingAction(eng::DisplayObject&) override {
    if (eng::DisplayObject* gate = gate_.get()) raiseGate(*gate, kGateOpenY);
  }

 private:
  // Every crossing starts another chain, running alongside any earlier one.
  void startPounding() {
    eng::DisplayObject* gear = poundingGear_.get();
    if (!gear) return;
    eng::TweenParams down;
    down.time = kPoundDown.time;
    down.easing = eng::Easing::Linear;
    down.y = kPoundDown.y;
    down.onComplete = [this](eng::DisplayObject& g) { tweenChain(g, kPoundCycle); };
    tween(*gear, std::move(down));
  }

  // The exit runs once, however many contacts the line reports.
  void exit() {
    if (!beginEnding()) return;
    // Passing the exit is this level's win; a watched run writes no checkpoint.
    const bool watched = game_.runs.watching();
    game_.runs.levelWon();
    if (!watched && checkpoint_.pending()) {
      game_.score2.commit(checkpoint_);
    } else if (!watched) {
      kLevel13Checkpoint.write(game_.score2, 1);
    }
    game_.timerStash.cancelAll();  // the clock and the pads stop
    game_.sound.stopGear();
    record_->sec = game_.displayInfo.getTime();
    record_->subFase = std::move(subLevel_);
    // Like the pads' timers, this one goes with the level; the scene change takes its own
    // copy of the record.
    game_.timerStash.add(kExitHandOverMs, [this] { game_.gotoScene("reloadScene", record_); });
    exitReached_ = true;
  }

  ColourPads pads_;
  Score2::ReadySave checkpoint_;
  std::string subLevel_ = kSubLevel;  // made with the level, handed to the record at the exit
  eng::Ref<eng::DisplayObject> gate_;
  eng::Ref<eng::DisplayObject> poundingGear_;
  eng::Ref<eng::DisplayObject> wipe_;
  bool exitReached_ = false;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<13>(Game& game) {
  return std::make_unique<fase13>(game);
}

}  // namespace lumidor
