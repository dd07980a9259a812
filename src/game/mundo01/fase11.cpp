// Level 11: the first scrolling level. Tall pillars stand in the sea; spikes pop out of the
// first ones while wheels drop onto them, a fish leaps between two of them once the hero has
// passed, wheels wait in the gaps, crumbling rocks carry the hero over fixed wheels and three
// leaping water balls, and three small wheels sweep over a ledge. The camera follows the hero.

#include <cmath>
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
#include "game/mundo01/leapers.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase11Settings() {
  LevelSettings s = LevelSettings::forLevel(11);  // cell row 1 column 12
  s.points = 140;
  s.controls = ControlsVariant::SharedSet;
  // Four screens wide and 50 points above the top; it does not scroll.
  s.backdrop = Backdrop{.sky = {44, 192, 238, 255}, .skyBox = {.top = -50, .w = 1920, .h = 370}};
  s.heroStart = {30, 110};
  s.startBlock.reset();  // pillar 1 instead
  s.rocks = {{580, 150},  {660, 150},  {740, 150},  {820, 150},
             {1340, 150}, {1420, 150}, {1500, 150}, {1580, 150}};
  s.rockSize = {27, 13};
  s.fall.reset();  // the bottom line ends a fall
  s.deadly = {{tags::kSpikedWheel, kCrushDeath},
              {tags::kSpike, kCrushDeath},
              {tags::kWaterBall, kSilentPlainDeath},
              {tags::kBottomLine, kSilentPlainDeath},
              {tags::kFish, kSilentPlainDeath}};
  return s;
}

constexpr double kPi = std::numbers::pi;

// The camera: layer 1 in front, 8 at the back; parallax ratio of each layer.
constexpr float kParallax[eng::LayeredCamera::kLayers] = {1, 0.1f, 0.2f, 1, 1, 0.3f, 0.4f, 0.5f};
constexpr float kViewXMin = 240, kViewXMax = 1520, kViewYMin = -2000, kViewYMax = 160;
constexpr float kDamping = 2;

// Scenery, with no bodies; the world art paints the pillars in front of their own rectangles.
struct Scenery {
  Picture picture;
  int layer;
};
constexpr Picture kWorldArt{"img/fase11/cenario.png", 1520, 550, 715, 120};  // layer 4
constexpr Scenery kScenery[] = {
    {{"img/fase11/oceanoFrente.png", 1456, 171, 680, 350}, 2},
    {{"img/fase11/oceanoTras.png", 1456, 61, 680, 300}, 3},
    {{"img/fase11/montanhasFrente.png", 1418, 438, 738, 250}, 6},
    {{"img/fase11/montanhasTras.png", 1030, 183, 738, 250}, 6},
    {{"img/fase11/nuvensFrente.png", 1292, 315, 738, 170}, 7},
    {{"img/fase11/nuvensTras.png", 1456, 550, 738, 170}, 8},
};

// Below the screen's bottom edge, outside the camera, across the whole level.
constexpr Box kBottomLine{-50, 320, 2400, 2, tags::kBottomLine};

// Pillars: square-cornered rectangles tagged as floors; the ninth is the hidden ledge.
struct Pillar {
  float left, top, w, h;
  eng::Color fill;
  bool shown = true;
};
constexpr eng::Color kWhite{255, 255, 255, 255};
constexpr Pillar kPillars[] = {
    {13, 152, 25, 140, kWhite},  // 1, the start block: drawn last of them
    {103, 152, 25, 140, {155, 10, 155, 255}},
    {201, 152, 25, 237, {155, 10, 255, 255}},
    {298, 152, 25, 297, kWhite},
    {392, 152, 25, 297, kWhite},
    {486, 152, 25, 297, kWhite},
    {870, 152, 25, 297, kWhite},
    {975, 152, 25, 297, kWhite},
    {1078, 152, 190, 65, kWhite, false},
};

// Hidden lines the hero crosses.
constexpr eng::BodyDef kSensor{.isSensor = true};
constexpr Box kSensorLines[] = {
    {416, 0, 1, 300, tags::kLineSensor1, kSensor},       // wakes the fish
    {895, 0, 1, 300, tags::kLineSensorGear1, kSensor},   // wheel 11 jumps
    {1000, 0, 1, 300, tags::kLineSensorGear2, kSensor},  // wheel 12 jumps
};

// Spiked wheels, in drawing order (wheel 11 behind wheel 10, on the same spot). Each runs on
// its path of the phase t: fixed ones only spin; 5 and 6 drop onto pillars 2 and 4,
// y = 75 + 75 cos(k t - pi); 7 to 9 sweep over the ledge, x = c + 25 cos(5 t - pi).
constexpr eng::BodyDef kWheelBody{.radius = 8};  // also when drawn smaller
constexpr Picture wheel(float cx, float cy, float scale = 1) {
  return {"img/rodaEspinho.png", 22, 23, cx, cy, tags::kSpikedWheel, kWheelBody, scale};
}
struct Wheel {
  Picture picture;
  Orbit path;
};
constexpr double kDrop = -kPi / 2;   // cos(a - pi) = sin(a - pi/2)
constexpr std::size_t kWheel11 = 9;  // index in the table
constexpr std::size_t kWheel12 = 11;
constexpr Wheel kWheels[] = {
    {wheel(580, 186), {.cx = 580, .cy = 186, .spin = 7}},  // 1 to 4 under the first rocks
    {wheel(660, 186), {.cx = 660, .cy = 186, .spin = 6}},
    {wheel(740, 186), {.cx = 740, .cy = 186, .spin = 8}},
    {wheel(820, 186), {.cx = 820, .cy = 186, .spin = -8}},
    {wheel(115, 100), {.cx = 115, .cy = 75, .ry = 75, .ky = 8, .py = kDrop, .spin = 8}},
    {wheel(310, 100), {.cx = 310, .cy = 75, .ry = 75, .ky = 7, .py = kDrop, .spin = 8}},
    {wheel(1100, 143, 0.7f), {.cx = 1125, .cy = 143, .rx = 25, .kx = 5, .px = -kPi, .spin = 8}},
    {wheel(1150, 114, 0.7f), {.cx = 1172, .cy = 114, .rx = 25, .kx = 5, .px = -kPi, .spin = 8}},
    {wheel(1200, 143, 0.7f), {.cx = 1220, .cy = 143, .rx = 25, .kx = 5, .px = -kPi, .spin = 8}},
    {wheel(930, 150, 0.7f), {.cx = 930, .cy = 150, .spin = 11}},  // 11
    {wheel(930, 150), {.cx = 930, .cy = 150, .spin = 8}},         // 10
    {wheel(1035, 150), {.cx = 1035, .cy = 150, .spin = 8}},       // 12
};
// A jumping wheel rises in 200 ms, waits 2000 ms, and comes back in 200 ms.
constexpr float kWheelRestY = 150, kWheelJumpY = 114;
constexpr double kWheelRiseMs = 200, kWheelWaitMs = 2000;

// Spikes rest inside pillars 2 and 4 and the ledge, and stick out above their tops at y 148
// for a second, every 3,240 ms, all in step.
constexpr Picture spike(float cx) {
  return {"img/fase11/espinho.png", 20, 9, cx, 170, tags::kSpike, eng::BodyDef{}};
}
constexpr Picture kSpikes[] = {spike(115), spike(310), spike(1170)};
constexpr float kSpikeUpY = 148, kSpikeDownY = 170;

// The fish lies in the gap between pillars 5 and 6 until the hero crosses "lineSensor1".
constexpr Picture kFish = fish(453, 200);

// Water balls, leaping from the first frame.
constexpr eng::Vec2 kWaterBalls[] = {{1300, 160}, {1380, 160}, {1460, 160}};

// The goal: a small flag on its own floor, the sensor in its middle.
constexpr Picture kGoalFlag{"img/chegada2.png", 409, 450, 1660, 140, nullptr, std::nullopt, 0.12f};
constexpr Box kGoalSensor{1665, 123, 10, 5, tags::kGoal};
constexpr Box kGoalFloor{1635, 130, 50, 30};

constexpr double kRockMs = 1000;  // a rock carries the hero this long after the first touch

// ---- Its own behaviour ----------------------------------------------------------------------

class fase11 : public LevelSkeleton {
 public:
  explicit fase11(Game& game)
      : LevelSkeleton(game, fase11Settings()), rocks_(game.tm, settings_.rocks.size()) {}

 protected:
  void build(eng::Group& group) override {
    eng::LayeredCamera& cam = camera_.emplace(group);
    for (int n = 1; n <= eng::LayeredCamera::kLayers; ++n) cam.setParallax(n, kParallax[n - 1]);
    add(group, kBottomLine);

    for (const Scenery& s : kScenery) add(cam.layer(s.layer), s.picture);
    // Layer 4: the spikes behind the world art, the fish and the balls in front of it.
    for (const Picture& p : kSpikes) {
      tweenChain(add(cam.layer(4), p), {{.time = 120, .y = kSpikeUpY, .delay = 2000},
                                        {.time = 120, .y = kSpikeDownY, .delay = 1000}});
    }
    addAll(cam.layer(4), kSensorLines);
    add(cam.layer(4), kWorldArt);
    fish_ = Leaper(add(cam.layer(4), kFish));
    for (std::size_t i = 0; i < std::size(kWaterBalls); ++i) {
      balls_[i] = Leaper(addWaterBall(engine_, cam.layer(4), kWaterBalls[i]));
    }
    // Layer 5: pillars, wheels, the goal, then the start pillar and the rocks.
    for (std::size_t i = 1; i < std::size(kPillars); ++i) addPillar(cam.layer(5), kPillars[i]);
    for (std::size_t i = 0; i < std::size(kWheels); ++i) {
      eng::Image& w = add(cam.layer(5), kWheels[i].picture);
      addOrbit(w, kWheels[i].path);
      if (i == kWheel11) wheel11_ = w;
      if (i == kWheel12) wheel12_ = w;
    }
    add(cam.layer(5), kGoalFlag);
    add(cam.layer(5), kGoalSensor);
    add(cam.layer(5), kGoalFloor);
    addPillar(cam.layer(5), kPillars[0]);
    addRocks(cam.layer(5));

    cam.setFocus(addHero(cam.layer(1)));
    cam.setBounds(kViewXMin, kViewXMax, kViewYMin, kViewYMax);
    cam.setDamping(kDamping);
  }

  void onFrame() override {
    fish_.frame(fishActive_);
    for (Leaper& ball : balls_) ball.frame(true);
    // The view follows last: the hero and the hazards have moved.
    if (camera_) camera_->track();
  }

  void onContact(const eng::CollisionEvent& e) override {
    if (e.phase != eng::ContactPhase::Began) return;
    eng::DisplayObject* rock = nullptr;
    if (e.between(tags::kHero, tags::kRock, nullptr, &rock)) rocks_.touch(*rock, kRockMs);
    if (e.between(tags::kHero, tags::kLineSensor1)) {
      game_.sound.playFish();  // every crossing; the fish wakes once and stays awake
      fishActive_ = true;
    }
    if (e.between(tags::kHero, tags::kLineSensorGear1)) jumpWheel(wheel11_.get());
    // The second line stands before wheel 12 as the first stands before wheel 11.
    if (e.between(tags::kHero, tags::kLineSensorGear2)) jumpWheel(wheel12_.get());
  }

 private:
  void addPillar(eng::Group& layer, const Pillar& p) {
    eng::Rect& r = engine_.display.newRect(layer, p.left, p.top, p.w, p.h);
    r.paint.fill = p.fill;
    r.setVisible(p.shown);
    r.myName = tags::kStartBlock;
    engine_.physics.addBody(r, kSolid);
  }

  void jumpWheel(eng::DisplayObject* w) {
    if (!w) return;
    eng::TweenParams up;
    up.time = kWheelRiseMs;
    up.y = kWheelJumpY;
    up.onComplete = [this](eng::DisplayObject& obj) {
      eng::TweenParams down;
      down.time = kWheelRiseMs;
      down.delay = kWheelWaitMs;
      down.y = kWheelRestY;
      tween(obj, std::move(down));
    };
    tween(*w, std::move(up));
  }

  std::optional<eng::LayeredCamera> camera_;
  CrumblingRocks rocks_;
  Leaper fish_;
  Leaper balls_[std::size(kWaterBalls)];
  bool fishActive_ = false;
  eng::Ref<eng::DisplayObject> wheel11_, wheel12_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<11>(Game& game) {
  return std::make_unique<fase11>(game);
}

}  // namespace lumidor
