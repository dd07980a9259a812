// Level 7: a row of five rocks in open sky. Round each of the first four a pair of gears
// circles on opposite ends of a turning diameter; the key on the fifth raises the gate on its
// chain that shuts the goal in below the middle of the row.

#include <numbers>

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase7Settings() {
  LevelSettings s = LevelSettings::forLevel(7);  // 110 points, cell row 1 column 8
  s.backdrop = Backdrop{.clouds = {{150, 100, 70}, {250, 10, 80}, {250, 300, 80}, {20, 80, 80}}};
  s.heroStart = {10, 40};
  s.startBlock = eng::Vec2{0, 130};
  s.goalFlag = eng::Vec2{215, 240};  // half the width less 25
  s.rocks = {{100, 120}, {180, 120}, {260, 120}, {340, 120}, {420, 120}};
  // A crush stops the rising gate where it is.
  s.deadly = {{tags::kSpikedWheel, cleared(kCrushDeath)}};
  return s;
}

constexpr eng::Vec2 kKey{420, 102};  // above the fifth rock; it drops onto it
// The gate shuts the goal sensor in until the key lifts it, its body with it.
constexpr Picture kGate{"img/fase6/grade.png", 43, 67, 225, 195, nullptr, kSolid};
constexpr Picture kChain{.file = "img/fase4/chain.png",
                         .w = 290,
                         .h = 8,
                         .cx = 221,
                         .cy = 65,
                         .scale = 0.7f,
                         .rotation = 90};

// Gears in pairs on circles of radius 30 level with the rocks, the two of a pair always on
// opposite ends of a diameter; all four diameters stay parallel and turn clockwise on screen,
// one turn in about 126 frames, each gear spinning 8 degrees a frame.
//   gear a of pair 1: x = cx + 30 cos(5t - pi), y = cy - 30 sin(5t); the rest mirror it.
// The third circle's centre lies 5 left of its rock's, as laid out.
constexpr float kGearY = 112, kGearR = 30;
constexpr double kGearK = 5, kGearPhase = -std::numbers::pi;
constexpr float kGearSpin = 8;
constexpr Orbit gearPath(float cx, float sign) {
  return {.cx = cx,
          .cy = kGearY,
          .rx = sign * kGearR,
          .ry = -sign * kGearR,
          .kx = kGearK,
          .ky = kGearK,
          .px = kGearPhase,
          .spin = kGearSpin};
}
// Pair 1's gear a is listed first and built last, in front of everything.
constexpr Orbit kGearPaths[] = {gearPath(102, 1),  gearPath(102, -1), gearPath(180, -1),
                                gearPath(180, 1),  gearPath(255, -1), gearPath(255, 1),
                                gearPath(340, -1), gearPath(340, 1)};
constexpr Picture gearAt(const Orbit& o) {
  return {"img/fase5/engrenagem.png", 14, 14, o.cx - o.rx, o.cy, tags::kSpikedWheel,
          eng::BodyDef{.radius = 6}};
}

// ---- Its own behaviour ----------------------------------------------------------------------

class fase7 : public LevelSkeleton {
 public:
  explicit fase7(Game& game) : LevelSkeleton(game, fase7Settings()) {}

 protected:
  void build(eng::Group& group) override {
    addRocks(group);
    addGoal(group);
    for (std::size_t i = 1; i < std::size(kGearPaths); ++i) gear(group, kGearPaths[i]);
    addKey(group, kKey.x, kKey.y);
    addHero(group);
    addControls(group);
    addStartBlock(group);
    gate_ = add(group, kGate);
    add(group, kChain);
    gear(group, kGearPaths[0]);
  }

  void openingAction(eng::DisplayObject&) override {
    game_.sound.playOpenGrad();
    if (eng::Image* gate = gate_.get()) raiseGate(*gate);
  }

 private:
  void gear(eng::Group& group, const Orbit& path) { addOrbit(add(group, gearAt(path)), path); }

  eng::Ref<eng::Image> gate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<7>(Game& game) {
  return std::make_unique<fase7>(game);
}

}  // namespace lumidor
