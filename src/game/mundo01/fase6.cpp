// Level 6: one screen over water. Crushers drop from under a hanging block, wheels sweep the
// shelves and bob in the top corridor, two fireballs leap from the pits; the key on the top
// shelf opens the cage round the loose win flag.

#include <numbers>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/time/Tweens.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/fireballs.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase6Settings() {
  LevelSettings s = LevelSettings::forLevel(6);  // 100 points, cell row 1 column 7
  s.heroStart = {54, 210};                       // it drops onto the start pillar
  s.heroBody.density = 0;
  s.heroBody.friction = 0;
  s.heroBody.bounce = 0;
  s.startBlock.reset();
  s.fall = Ending{.registry = Registry::Clear};
  s.deadly = {{tags::kSpikedWheel, cleared(kCrushDeath)},
              {tags::kFire, kPlainDeath}};  // the crushers move on
  s.topBanner = false;
  return s;
}

constexpr eng::Color kSky{115, 224, 253, 255};
constexpr Box kSkyBox{-50, 0, 630, 320, nullptr, std::nullopt};
constexpr Picture kBackArt{"img/fase6/fundo.png", 572, 323, 240, 160};
// Drawn over the wheels, the fireballs and the water: it holds the ground's picture.
constexpr Picture kFrontArt{"img/fase6/background.png", 572, 323, 240, 160};

// The water is two sensors (a hero in it can still jump); the catcher floor below the screen
// is where the fireballs come to rest.
struct Pool {
  Box box;
  eng::Color fill;
};
constexpr eng::BodyDef kSensor{.isSensor = true};
constexpr Pool kWater[] = {
    {{-45, 295, 570, 5, tags::kInertGround, kSensor}, {52, 103, 229, 255}},   // surface
    {{-45, 300, 570, 20, tags::kInertGround, kSensor}, {60, 116, 253, 255}},  // water
};
constexpr Pool kCatcherFloor{{0, 360, 480, 1, tags::kInertGround}, {255, 25, 10, 255}};

constexpr Box kLand[] = {
    {-44, 0, 1, 350},                                  // far left wall
    {523, -20, 1, 370},                                // far right wall
    {50, 230, 30, 400, tags::kInertGround, kSlick},    // start pillar
    {135, 280, 230, 400, tags::kInertGround, kSlick},  // middle floor, under the crushers
    {405, 240, 40, 400, tags::kInertGround, kSlick},   // cage floor
    {160, 110, 60, 110, tags::kInertGround, kSlick},   // hanging block over the crushers
    {240, 250, 20, 30, tags::kInertGround, kSlick},    // step
    {265, 210, 20, 10, tags::kInertGround, kSlick},    // ledge 1
    {220, 170, 20, 10, tags::kInertGround, kSlick},    // ledge 2
    {260, 125, 25, 10, tags::kInertGround, kSlick},    // ledge 3
    {285, 120, 60, 100, tags::kInertGround, kSlick},   // high block
    {0, 110, 160, 10, tags::kInertGround, kSlick},     // upper shelf
    {30, 40, 510, 10, tags::kInertGround, kSlick},     // top shelf: the key rests on it
    {0, 90, 10, 20, tags::kInertGround},               // corner step: the way up the gap
    {420, 50, 5, 150, tags::kInertGround},             // divider over the cage
};

// The cage: the gate picture has no body; three bars hold the hero out until the key.
constexpr Picture kGate{"img/fase6/grade.png", 43, 67, 426, 210};
constexpr Box kBars[] = {{400, 184, 50, 1}, {405, 184, 1, 57}, {445, 184, 1, 57}};
constexpr TweenLink kGateRise{.time = 2000, .y = 90, .delay = 500};  // picture only
constexpr Picture kKey{"img/fase5/key.png", 14, 16, 420, 17, tags::kKey, dynamic(0, 0, 0)};
constexpr Picture kWinFlag{"img/flagWin.png", 15, 17, 423, 224, tags::kGoal, dynamic(0, 0, 0)};

// Every wheel is "img/rodaEspinho.png" on a circle of radius 8.
constexpr eng::BodyDef kWheel{.radius = 8};
constexpr eng::BodyDef kLightWheel{.density = 0, .friction = 0, .bounce = 0, .radius = 8};
constexpr Picture wheel(float w, float h, float cx, float cy, eng::BodyDef body) {
  return Picture{"img/rodaEspinho.png", w, h, cx, cy, tags::kSpikedWheel, body};
}

// Crushers (under the hanging block) and bobbing wheels (in the top corridor): an endless
// chain of two tweens from their start height.
struct Crusher {
  Picture wheel;
  TweenLink there, back;  // each after its delay
  float spin = 0;         // degrees a frame
};
constexpr TweenLink move(float y, double time, double delay) {
  return TweenLink{.time = time, .y = y, .delay = delay};
}
constexpr Crusher kCrushers[] = {
    // cycle A: at 223 the crushers clear a hero on the floor, at 270 they reach it
    {wheel(22, 23, 170, 223, kWheel), move(270, 160, 2000), move(223, 500, 1000)},
    {wheel(22, 23, 210, 223, kWheel), move(270, 160, 2000), move(223, 500, 1000)},
    // cycle B
    {wheel(22, 23, 190, 270, kWheel), move(223, 300, 1000), move(270, 600, 2000)},
    // cycles C and D, in opposite phase
    {wheel(20, 21, 70, 2, kLightWheel), move(30, 300, 1000), move(2, 600, 1000), 8},
    {wheel(20, 21, 120, 30, kLightWheel), move(2, 300, 1000), move(30, 600, 1000), 8},
};

// Sweeping wheels: x = cx + r cos(k t - pi) on a fixed y.
struct Sweeper {
  Picture wheel;
  Orbit path;
};
constexpr double kHalfTurn = -std::numbers::pi;
constexpr Sweeper kSweepers[] = {
    {wheel(20, 21, 200, 33, kLightWheel),  // rodaEspinhoTop3, in the corridor
     {.cx = 210, .cy = 33, .rx = 10, .kx = 3, .px = kHalfTurn, .spin = 8}},
    {wheel(20, 21, -45, 40, kLightWheel), {.cx = -45, .cy = 40, .spin = 8}},  // past the wall
    {wheel(20, 21, 45, 56, kLightWheel),  // rodaEspinho2, under the top shelf
     {.cx = 160, .cy = 56, .rx = 115, .kx = 4, .px = kHalfTurn, .spin = 10}},
    {wheel(22, 23, 50, 109, kWheel),  // the lower one, along the upper shelf
     {.cx = 100, .cy = 109, .rx = 50, .kx = 4, .px = kHalfTurn, .spin = 6}},
};

// Fireballs leap again, their horizontal speed turned round, whenever they come to rest on
// the catcher floor.
constexpr Fireball kFireballs[] = {{100, 160, -350, 2}, {386, 160, -310, 1}};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase6 : public LevelSkeleton {
 public:
  explicit fase6(Game& game) : LevelSkeleton(game, fase6Settings()) {}

 protected:
  void build(eng::Group& group) override {
    paint(add(group, kSkyBox), kSky);
    add(group, kBackArt);
    for (const Fireball& f : kFireballs)
      fireballs_.add(engine_, group, f, tags::kFire, Fireballs::kBody);
    for (const Pool& w : kWater) paint(add(group, w.box), w.fill);
    paint(add(group, kCatcherFloor.box), kCatcherFloor.fill);  // below the screen
    addAll(group, kLand);
    for (const Crusher& c : kCrushers) {
      eng::Image& w = add(group, c.wheel);
      tweenChain(w, {c.there, c.back});
      if (c.spin != 0) addOrbit(w, Orbit{.cx = c.wheel.cx, .cy = c.wheel.cy, .spin = c.spin});
    }
    for (const Sweeper& s : kSweepers) addOrbit(add(group, s.wheel), s.path);
    add(group, kFrontArt);
    add(group, kWinFlag);
    gate_ = add(group, kGate);
    for (std::size_t i = 0; i < 3; ++i) bars_[i] = add(group, kBars[i]);
    addHero(group);
    addControls(group);
    add(group, kKey);  // in front of everything
  }

  void onFrame() override { fireballs_.frame(); }

  // The bars go at once; the gate picture only shows it, sliding up afterwards.
  // This level's key is heard and gone before the cage opens.
  void keySequence(eng::DisplayObject& key) override {
    game_.sound.playGetKey();
    key.removeSelf();
    openingAction(key);
  }

  void openingAction(eng::DisplayObject&) override {
    for (auto& bar : bars_) {
      if (eng::DisplayObject* b = bar.get()) b->removeSelf();
    }
    game_.sound.playOpenGrad();
    if (eng::DisplayObject* gate = gate_.get()) {
      eng::TweenParams rise;
      rise.time = kGateRise.time;
      rise.delay = kGateRise.delay;
      rise.y = kGateRise.y;
      tween(*gate, std::move(rise));
    }
  }

 private:
  static void paint(eng::DisplayObject& box, eng::Color fill) {
    static_cast<eng::Rect&>(box).paint.fill = fill;
    box.setVisible(true);
  }

  Fireballs fireballs_{std::size(kFireballs)};
  eng::Ref<eng::DisplayObject> bars_[3];
  eng::Ref<eng::Image> gate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<6>(Game& game) {
  return std::make_unique<fase6>(game);
}

}  // namespace lumidor
