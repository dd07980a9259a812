// Level 9: two keys and two gates. The first key, on a rock between two guarding gears, opens
// the tower door at the top right; the second, inside the tower, lifts the gate over the goal.
// Gears circle the rocks, bob on chains and swing round a pivot on the bridge.

#include <numbers>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/time/Tweens.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase9Settings() {
  LevelSettings s = LevelSettings::forLevel(9);  // 130 points, cell row 1 column 10
  s.backdrop = Backdrop{.clouds = {{150, 100, 70}, {250, 10, 80}, {250, 300, 80}, {20, 80, 80}}};
  s.heroStart = {15, 40};
  s.startBlock = eng::Vec2{0, 90};
  s.goalFlag = eng::Vec2{240, 260};
  s.goalSensorOffset = 12;
  // The last five rocks make one bridge from x 235 to 385.
  s.rocks = {{15, 220},  {80, 175},  {150, 140}, {180, 140}, {250, 120},
             {280, 120}, {310, 120}, {340, 120}, {370, 120}};
  s.keyTags = {tags::kKey, tags::kKey2};
  s.phaseStep = 0.02;  // every gear's phase
  s.deadly = {{tags::kSpikedWheel, cleared(kCrushDeath)}};
  return s;
}

// Chains at 0.7, hanging straight down.
constexpr Picture chain(float cx, float cy) {
  return Picture{.file = "img/fase4/chain.png",
                 .w = 290,
                 .h = 8,
                 .cx = cx,
                 .cy = cy,
                 .scale = 0.7f,
                 .rotation = 90};
}
constexpr Picture kGoalGateChain = chain(246, 90);
constexpr Picture kBobChains[] = {chain(145, 35), chain(185, 35)};
constexpr Picture kDoorChain = chain(406, -75);

// The tower: hidden boxes under its picture. The room lies between the door at x 411 and the
// back wall at x 480, above the floor block.
constexpr Picture kTower{"img/fase9/chegada.png", 135, 204, 480, 80};
constexpr Box kTowerBoxes[] = {
    {411, 0, 8, 22},     // lintel over the door
    {411, 74, 120, 96},  // floor block
    {461, 0, 80, 22},    // roof
    {480, 20, 2, 52},    // back wall
};

// Gates and keys: the first key opens the tower door, the second lifts the goal gate.
constexpr Picture kTowerDoor{"img/fase9/gate.png", 9, 64, 407, 50, nullptr, kSolid};
constexpr TweenLink kDoorOpen{.time = 2000, .y = -30};
constexpr Picture kGoalGate{"img/fase6/grade.png", 43, 67, 250, 214, nullptr, kSolid};
constexpr eng::Vec2 kKey1{15, 190};  // drops onto the first rock
constexpr eng::Vec2 kKey2{440, 68};  // at rest on the tower's floor block (top 74)

// Gears: "img/fase5/engrenagem.png" on a circle of radius 5, on written paths of the phase s
// (+0.02 a frame):  x = cx + rx cos(k s + px),  y = cy + ry sin(k s + py).
constexpr double kPi = std::numbers::pi;
struct Gear {
  Orbit path;
  eng::BodyDef body = eng::BodyDef{.radius = 5};
};
// Every path here starts at a phase of 0 or a half turn: on the level of its centre.
constexpr Picture gear(const Gear& g) {
  const float x = g.path.cx + (g.path.px == 0 ? g.path.rx : -g.path.rx);
  return Picture{"img/fase5/engrenagem.png", 14, 14, x, g.path.cy, tags::kSpikedWheel, g.body};
}
// Circling gears round rock 2, both from (50, 170): one clockwise, one anticlockwise.
constexpr Gear kCircling[] = {
    {{.cx = 80, .cy = 170, .rx = 30, .ry = 30, .kx = 5, .ky = 5, .px = kPi, .py = kPi, .spin = 8}},
    {{.cx = 80, .cy = 170, .rx = 30, .ry = 30, .kx = 5, .ky = 5, .px = kPi, .spin = 8}},
};
// Bobbing gears on their chains, between y 10 and 130: the first goes up first.
constexpr Gear kBobbing[] = {
    {{.cx = 146, .cy = 70, .ry = 60, .ky = 5, .py = kPi, .spin = 8}},
    {{.cx = 185, .cy = 70, .ry = 60, .ky = 5, .spin = 8}},
};
// Key guards round the first rock, both from (-14, 210); the second at 6/5 the speed.
constexpr Gear kKeyGuards[] = {
    {{.cx = 16, .cy = 210, .rx = 30, .ry = 30, .kx = 5, .ky = 5, .px = kPi, .py = kPi}},
    {{.cx = 16, .cy = 210, .rx = 30, .ry = 30, .kx = 6, .ky = 6, .px = kPi}},
};
// The pendulum round its pivot on the bridge: A on a circle, B on an ellipse, opposite ways.
// Like every gear here they follow their written paths, static bodies with nothing pulling
// them off (no joint: the paths are what the player is meant to see).
constexpr eng::Vec2 kPivot{310, 120};
constexpr eng::BodyDef kPivotBody{.density = 1, .friction = 0.65f, .bounce = 0.5f, .radius = 2};
constexpr eng::BodyDef kPendulumBody{.density = 4, .friction = 0.65f, .bounce = 0.5f, .radius = 5};
constexpr Gear kPendulum[] = {
    {{.cx = kPivot.x, .cy = kPivot.y, .rx = 50, .ry = 50, .kx = 5, .ky = 5, .py = kPi},
     kPendulumBody},
    {{.cx = kPivot.x, .cy = kPivot.y, .rx = 25, .ry = 40, .kx = 5, .ky = 5}, kPendulumBody},
};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase9 : public LevelSkeleton {
 public:
  explicit fase9(Game& game) : LevelSkeleton(game, fase9Settings()) {}

 protected:
  void build(eng::Group& group) override {
    addRocks(group);
    addGoal(group);
    addKey(group, kKey1.x, kKey1.y);
    add(group, kGoalGateChain);
    addAll(group, kBobChains);
    addGears(group, kCircling);
    addGears(group, kBobbing);
    eng::Circle& pivot = engine_.display.newCircle(group, kPivot.x, kPivot.y, 2);
    pivot.setVisible(false);
    engine_.physics.addBody(pivot, kPivotBody);
    addGears(group, kPendulum);
    add(group, kTower);
    addAll(group, kTowerBoxes);
    add(group, kDoorChain);
    door_ = add(group, kTowerDoor);
    addHero(group);
    addControls(group);
    addStartBlock(group);
    addKey(group, kKey2.x, kKey2.y, tags::kKey2);
    goalGate_ = add(group, kGoalGate);
    addGears(group, kKeyGuards);
  }

  void openingAction(eng::DisplayObject& key) override {
    game_.sound.playOpenGrad();
    if (key.myName == tags::kKey2) {
      if (eng::DisplayObject* gate = goalGate_.get()) raiseGate(*gate);
    } else if (eng::DisplayObject* door = door_.get()) {
      eng::TweenParams open;
      open.time = kDoorOpen.time;
      open.y = kDoorOpen.y;
      tween(*door, std::move(open));
    }
  }

 private:
  template <std::size_t N>
  void addGears(eng::Group& group, const Gear (&gears)[N]) {
    for (const Gear& g : gears) addOrbit(add(group, gear(g)), g.path);
  }

  eng::Ref<eng::Image> door_, goalGate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<9>(Game& game) {
  return std::make_unique<fase9>(game);
}

}  // namespace lumidor
