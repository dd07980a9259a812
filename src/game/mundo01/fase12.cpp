// Level 12: a river ride. The hero starts on a floating stone, the boat, that drifts right at
// 2 points a frame whatever the player does; the camera follows the boat, and the hero is
// carried by the drift (not by friction) and can walk a little ahead or fall a little behind.
// Bobbing and circling wheels, a column of wheels to pass below, a gate on a hidden wall that
// the first key opens, crumbling rocks, big stones among falling gears, and the second key
// for the gate in front of the goal. Falling into the water or drifting past the end loses.

#include <numbers>
#include <optional>

#include "engine/camera/LayeredCamera.h"
#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/crumblingRocks.h"
#include "game/mundo01/hazardPieces.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase12Settings() {
  LevelSettings s = LevelSettings::forLevel(12);  // cell row 1 column 13
  s.points = 140;
  s.themeStart = ThemeStart::Silent;
  s.controls = ControlsVariant::SharedSet;
  // Four screens wide and 50 points above the top; it does not scroll.
  s.backdrop = Backdrop{.sky = {243, 201, 127, 255}, .skyBox = {.top = -50, .w = 1920, .h = 370}};
  s.heroStart = {50, 100};
  s.startBlock.reset();  // the boat is the first support
  s.keyTags = {tags::kKey, tags::kKey2};
  s.fall.reset();  // the bottom line ends a fall
  s.deadly = {{tags::kSpikedWheel, kCrushDeath},
              {tags::kBottomLine, kSilentPlainDeath},
              {tags::kDeadEnd, kSilentPlainDeath}};
  return s;
}

constexpr double kPi = std::numbers::pi;

// The camera follows the boat: layer 1 in front, 8 at the back.
constexpr float kParallax[eng::LayeredCamera::kLayers] = {1, 1, 1, 0.4f, 1, 1, 0.3f, 0.2f};
constexpr float kViewXMin = 240, kViewXMax = 2640, kViewYMin = -2000, kViewYMax = 160;
constexpr float kDamping = 2;

// Scenery, with no bodies. The light does not scroll.
struct Scenery {
  Picture picture;
  int layer;
};
constexpr Picture kLight{"img/fase12/luzCenario.png", 2256, 550, 0, 10};
constexpr Scenery kScenery[] = {
    {{"img/fase12/cenario.png", 2256, 550, 1080, 130}, 3},
    {{"img/fase12/montanhas.png", 1089, 236, 538, 148}, 4},
    {{"img/fase12/sombraMontanhas.png", 1368, 87, 738, 157}, 7},
    {{"img/fase12/nuvens.png", 2256, 353, 675, 170}, 8},
};
constexpr eng::Color kWaterFill{0, 187, 231, 255};
struct Area {
  float left, top, w, h;
};
constexpr Area kWater{-50, 190, 2980, 150};  // layer 5

// Under the water, outside the camera, as long as the world (to the dead end and past it), so
// that a fall anywhere ends the run.
constexpr Box kBottomLine{-50, 310, 2980, 2, tags::kBottomLine};

// The boat drifts 2 points a frame from the first frame, through every static body.
constexpr Picture kBoat{"img/fase12/pedraFloat.png", 48, 10, 50, 170, tags::kBoat, kSolid};
constexpr float kBoatSpeed = 2;

// Drift: what the hero moves right each frame on top of its step. The boat's pace, slower
// while a direction button is held, and back to the boat's pace at a jump.
constexpr float kDrift = 2, kDriftHeld = 1;

// Gates, the wall under gate 1, and the keys that open them.
constexpr Picture kGate1{"img/fase10/grade.png", 5, 50, 710, 106, tags::kGate, kSolid};
constexpr Box kHiddenWall{698, 132, 25, 190};
constexpr eng::BodyDef kKeyBody = dynamic(0, 0, 0);
constexpr Picture kKey1{"img/fase12/key.png", 36, 41, 580, 100, tags::kKey, kKeyBody};
constexpr Picture kKey2{"img/fase12/key.png", 36, 41, 2065, 100, tags::kKey2, kKeyBody};
constexpr Picture kGate2{"img/fase6/grade.png", 43, 67, 2363, 95, nullptr, solid(0, 0, 0)};
constexpr Picture kChain{"img/fase12/chain.png", 9, 292, 2360, 50};

// Big stones: plain platforms; the first lies below the column of wheels.
constexpr Picture bigStone(float cx, float cy) {
  return {"img/pedraMaior.png", 83, 11, cx, cy, tags::kBigStone, kSolid};
}
constexpr Picture kBigStones[] = {bigStone(1010, 210), bigStone(1520, 130), bigStone(1603, 130),
                                  bigStone(1730, 110), bigStone(1740, 150), bigStone(1845, 170),
                                  bigStone(1865, 110)};

// Rocks: a "rock" gives way the moment it is touched, a "rock2" carries the hero 300 ms.
constexpr Picture rock(float cx, float cy, const char* tag = tags::kRock) {
  return crumblingRock(cx, cy, tag);
}
constexpr Picture kRocks[] = {
    rock(580, 130),  // 1, under key 1
    rock(840, 162),
    rock(910, 162),
    rock(980, 162),
    rock(1200, 140, tags::kRock2),
    rock(1230, 140, tags::kRock2),
    rock(1260, 140, tags::kRock2),
    rock(1290, 140, tags::kRock2),
    rock(1320, 140, tags::kRock2),
    rock(1350, 140, tags::kRock2),
    rock(1400, 110),
    rock(2000, 170),
    rock(2060, 150),  // 13, under key 2
    rock(2130, 130),
};
constexpr double kRockMs = 1, kRock2Ms = 300;

// Spiked wheels and three big gears, in drawing order, each on its path of the phase t.
// Bobbing: y = c + r cos(k t - pi); wheel 5 circles (725, 120) from its top, anticlockwise;
// 19 and 20 sweep sideways; 21, 23 and 24 wait above the screen and drop when the hero
// crosses their lines.
constexpr eng::BodyDef kWheelBody{.radius = 8};  // also when drawn smaller
constexpr eng::BodyDef kGearBody{.radius = 32};
constexpr Picture wheel(float cx, float cy, float scale = 1) {
  return {"img/rodaEspinho.png", 22, 23, cx, cy, tags::kSpikedWheel, kWheelBody, scale};
}
constexpr Picture gear(float cx, float cy) {
  return {"img/fase5/engrenagem.png", 70, 68, cx, cy, tags::kSpikedWheel, kGearBody};
}
struct Wheel {
  Picture picture;
  Orbit path;
};
constexpr double kBob = -kPi / 2;           // cos(a - pi) = sin(a - pi/2)
constexpr double kSideways = -3 * kPi / 2;  // sin(a - pi) = cos(a - 3 pi/2)
constexpr double kSidewaysBack = -kPi / 2;  // -sin(a + pi) = cos(a - pi/2)
constexpr Wheel kWheels[] = {
    {wheel(210, 170), {.cx = 210, .cy = 140, .ry = 75, .ky = 12, .py = kBob, .spin = 7}},  // 1
    {wheel(302, 170), {.cx = 302, .cy = 130, .ry = 75, .ky = 9, .py = kBob, .spin = -8}},  // 2
    {wheel(392, 170), {.cx = 392, .cy = 130, .ry = 40, .ky = 9, .py = kBob, .spin = 8}},   // 3
    {wheel(481, 170), {.cx = 481, .cy = 130, .ry = 40, .ky = 8, .py = kBob, .spin = -8}},  // 4
    {wheel(735, 170),
     {.cx = 725,
      .cy = 120,
      .rx = 40,
      .ry = 40,
      .kx = 8,
      .ky = 8,
      .px = kSideways,
      .py = kBob,
      .spin = -8}},                                                                        // 5
    {wheel(438, 170), {.cx = 438, .cy = 170, .ry = 40, .ky = 8, .py = kBob, .spin = -8}},  // 6
    {wheel(591, 145), {.cx = 591, .cy = 145, .spin = -7}},                                 // 7
    {wheel(652, 145), {.cx = 652, .cy = 145, .spin = -9}},                                 // 8
    {wheel(812, 190), {.cx = 812, .cy = 190, .spin = -9}},                                 // 9
    {wheel(874, 163), {.cx = 874, .cy = 163, .spin = 8}},                                  // 10
    {wheel(878, 193), {.cx = 878, .cy = 193, .spin = 7}},                                  // 12
    {wheel(945, 163), {.cx = 945, .cy = 163, .spin = 9}},                                  // 14
    {wheel(1014, 148), {.cx = 1014, .cy = 148, .spin = 8}},                                // 15
    {wheel(1014, 120), {.cx = 1014, .cy = 120, .spin = 9}},                                // 16
    {wheel(874, 163, 0.8f), {.cx = 874, .cy = 163, .spin = -9}},                           // 11
    {wheel(945, 163, 0.8f), {.cx = 945, .cy = 163, .spin = 9}},                            // 13
    {wheel(1014, 90), {.cx = 1014, .cy = 90, .spin = 9}},                                  // 17
    {wheel(1014, 175), {.cx = 1014, .cy = 175, .spin = 8}},                                // 18
    {wheel(1250, 164),
     {.cx = 1275, .cy = 164, .rx = 40, .kx = 8, .px = kSideways, .spin = 8}},  // 19
    {wheel(1400, 164),
     {.cx = 1385, .cy = 164, .rx = 40, .kx = 8, .px = kSidewaysBack, .spin = 8}},  // 20
    {wheel(1593, -10), {.cx = 1593, .cy = -10, .spin = 8}},                        // 21
    {wheel(1461, 175), {.cx = 1461, .cy = 175, .spin = 8}},                        // 22
    {gear(1740, -50), {.cx = 1740, .cy = -50, .spin = 7}},                         // 23
    {gear(1840, -50), {.cx = 1840, .cy = -50, .spin = -7}},                        // 24
};
constexpr std::size_t kWheel21 = 20, kGear23 = 22, kGear24 = 23;  // indexes in the table

// Hidden lines: three drop a wheel or a gear in 100 ms; two only re-arm the jump, as any
// contact does; the last is the dead end.
constexpr eng::BodyDef kSensor{.isSensor = true};
constexpr Box line(float x, const char* tag) { return {x, 0, 1, 300, tag, kSensor}; }
constexpr Box kDeadEnd = line(2922, tags::kDeadEnd);                  // layer 2
constexpr Box kGearLines[] = {line(1630, tags::kLineSensorBigGear2),  // layer 2
                              line(1770, tags::kLineSensorBigGear3)};
constexpr Box kWaterLines[] = {line(1520, tags::kLineSensor1),  // layer 5
                               line(900, tags::kLineSensorGear2),
                               line(830, tags::kLineSensorGear1)};
struct Drop {
  const char* line;
  std::size_t wheel;
  float y;
};
constexpr Drop kDrops[] = {{tags::kLineSensor1, kWheel21, 100},
                           {tags::kLineSensorBigGear2, kGear23, 90},
                           {tags::kLineSensorBigGear3, kGear24, 90}};
constexpr double kDropMs = 100;

// The goal: a small flag on its own floor behind gate 2.
constexpr Picture kGoalFlag{"img/chegada2.png", 409, 450, 2360, 140, nullptr, std::nullopt, 0.12f};
constexpr Box kGoalSensor{2363, 123, 10, 5, tags::kGoal};  // layer 6
constexpr Box kGoalFloor{2335, 130, 50, 30};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase12 : public LevelSkeleton {
 public:
  explicit fase12(Game& game)
      : LevelSkeleton(game, fase12Settings()), rocks_(game.tm, std::size(kRocks)) {}

  // What tests look at.
  float drift() const { return drift_; }
  eng::DisplayObject* boat() const { return boat_.get(); }

 protected:
  void build(eng::Group& group) override {
    add(group, kLight);
    eng::LayeredCamera& cam = camera_.emplace(group);
    for (int n = 1; n <= eng::LayeredCamera::kLayers; ++n) cam.setParallax(n, kParallax[n - 1]);
    add(group, kBottomLine);

    // Layer 1: the hero rides the boat, which the view follows.
    addHero(cam.layer(1));
    boat_ = add(cam.layer(1), kBoat);
    cam.setFocus(*boat_.get());
    // Layer 2: the dead end, the wheels, the stones, keys and gates, the rocks.
    add(cam.layer(2), kDeadEnd);
    for (std::size_t i = 0; i < std::size(kWheels); ++i) {
      eng::Image& w = add(cam.layer(2), kWheels[i].picture);
      addOrbit(w, kWheels[i].path);
      wheels_[i] = w;
    }
    addAll(cam.layer(2), kBigStones);
    add(cam.layer(2), kKey1);
    add(cam.layer(2), kKey2);
    gate1_ = add(cam.layer(2), kGate1);
    add(cam.layer(2), kHiddenWall);
    add(cam.layer(2), kChain);
    add(cam.layer(2), kGoalFlag);
    gate2_ = add(cam.layer(2), kGate2);
    addAll(cam.layer(2), kGearLines);
    addAll(cam.layer(2), kRocks);
    // Layers 3 to 8: the world art, the water and its lines, the goal's boxes, the far views.
    for (const Scenery& s : kScenery) add(cam.layer(s.layer), s.picture);
    addAll(cam.layer(5), kWaterLines);
    eng::Rect& water =
        engine_.display.newRect(cam.layer(5), kWater.left, kWater.top, kWater.w, kWater.h);
    water.paint.fill = kWaterFill;
    add(cam.layer(6), kGoalSensor);
    add(cam.layer(6), kGoalFloor);

    cam.setBounds(kViewXMin, kViewXMax, kViewYMin, kViewYMax);
    cam.setDamping(kDamping);
  }

  void onDirection(float /*step*/, eng::TouchPhase phase) override {
    if (phase == eng::TouchPhase::Began) drift_ = kDriftHeld;
    if (phase == eng::TouchPhase::Ended) drift_ = kDrift;
  }
  void onJump() override { drift_ = kDrift; }
  float heroCarry() const override { return drift_; }

  void onFrame() override {
    if (eng::DisplayObject* b = boat_.get()) {
      b->setX(b->x() + kBoatSpeed);
      // Once the boat has passed the end the view shows nothing of the level: a hero left
      // behind (say on the goal floor against gate 2, without key 2) can never come back, so
      // the run ends there as on the dead-end line.
      if (b->x() >= kDeadEnd.left && !ended()) end(kSilentPlainDeath);
    }
    if (camera_) camera_->track();
  }

  void onContact(const eng::CollisionEvent& e) override {
    if (e.phase != eng::ContactPhase::Began) return;
    eng::DisplayObject* r = nullptr;
    if (e.between(tags::kHero, tags::kRock, nullptr, &r)) rocks_.touch(*r, kRockMs);
    if (e.between(tags::kHero, tags::kRock2, nullptr, &r)) rocks_.touch(*r, kRock2Ms);
    for (const Drop& d : kDrops) {
      eng::DisplayObject* w = wheels_[d.wheel].get();
      if (w && e.between(tags::kHero, d.line)) {
        eng::TweenParams drop;
        drop.time = kDropMs;
        drop.y = d.y;
        tween(*w, std::move(drop));
      }
    }
  }

  void openingAction(eng::DisplayObject& key) override {
    eng::DisplayObject* gate = key.myName == tags::kKey2 ? gate2_.get() : gate1_.get();
    game_.sound.playOpenGrad();
    if (gate) raiseGate(*gate);
  }

 private:
  std::optional<eng::LayeredCamera> camera_;
  CrumblingRocks rocks_;
  eng::Ref<eng::DisplayObject> boat_, gate1_, gate2_;
  eng::Ref<eng::DisplayObject> wheels_[std::size(kWheels)];
  float drift_ = kDrift;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<12>(Game& game) {
  return std::make_unique<fase12>(game);
}

}  // namespace lumidor
