// Level 3: a saw sweeps the floor the hero lands on; past it, the key on the lowest rock
// removes the bars of the cage round the goal while the gate image rises.

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/hazardPieces.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase3Settings() {
  LevelSettings s = LevelSettings::forLevel(3);  // 70 points, cell row 1 column 4
  s.sawLoop = true;
  s.backdrop = Backdrop{.clouds = {{150, 100},
                                   {250, 10},
                                   {-20, 80},
                                   {.left = 220, .top = 190, .alpha = 90, .w = 30, .radius = 10},
                                   {.left = 350, .top = 50, .w = 30, .radius = 10}}};
  s.startBlock.reset();  // an invisible box under the ground image instead
  s.goalFlag = eng::Vec2{430, 140};
  s.rocks = {{250, 180}, {310, 145}, {320, 210}, {360, 245}, {400, 210},
             {285, 250}, {225, 270}, {265, 92},  {315, 55}};
  s.rockSize = {25, 10};
  s.goal = Ending{.outcome = Ending::Outcome::Win, .registry = Registry::Clear, .stopGear = true};
  s.deadly = {{tags::kSpikedWheel, Ending{.crushSound = true,
                                          .fade = true,
                                          .registry = Registry::Freeze,
                                          .hideHero = true,
                                          .debris = true}}};
  return s;
}

constexpr Box kStartBox{-50, 182, 248, 30, tags::kStartBlock, kSolid, 2};  // under the saw
// The ledges and walls outline the ground image (no tag: they only collide).
constexpr Box kGround[] = {{13, 119, 67, 20, nullptr, kSlick}, {115, 119, 67, 20, nullptr, kSlick},
                           {12, 0, 2, 140, nullptr, kSlick},   {79, 0, 2, 140, nullptr, kSlick},
                           {113, 0, 2, 140, nullptr, kSlick},  {182, 0, 2, 140, nullptr, kSlick},
                           {250, -70, 2, 160, nullptr, kSlick}};
// The cage round the goal sensor, closed below by the goal floor.
constexpr Box kBars[] = {{420, 70, 40, 1}, {420, 70, 1, 57}, {460, 70, 1, 57}};
constexpr Picture kGroundImage{
    .file = "img/chaoFase3.png", .w = 406, .h = 421, .cx = 90, .cy = 100, .scale = 0.8f};

constexpr eng::Vec2 kKey{225, 240};  // above the seventh rock; it drops onto it
constexpr eng::Vec2 kChain{440, 8};
constexpr eng::Vec2 kGate{443, 100};

// The saw sweeps the floor: x = 100 + 70 cos(5 t) along y 180, 6 degrees a frame.
constexpr Picture kSaw = saw(170, 180);
constexpr Orbit kSawPath{.cx = 100, .cy = 180, .rx = 70, .kx = 5, .spin = 6};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase3 : public LevelSkeleton {
 public:
  explicit fase3(Game& game) : LevelSkeleton(game, fase3Settings()) {}

 protected:
  void build(eng::Group& group) override {
    addRocks(group);
    add(group, kGroundImage);
    add(group, kStartBox);
    addAll(group, kGround);
    addHero(group);
    addKey(group, kKey.x, kKey.y);
    addChain(group, kChain.x, kChain.y);
    addGoal(group);
    for (std::size_t i = 0; i < 3; ++i) bars_[i] = add(group, kBars[i]);
    gate_ = addGate(group, kGate.x, kGate.y);
    addOrbit(add(group, kSaw), kSawPath);
  }

  // The cage opens at once; the gate image only shows it, rising afterwards.
  void openingAction(eng::DisplayObject&) override {
    game_.sound.playOpenGrad();
    for (auto& bar : bars_) {
      if (eng::DisplayObject* b = bar.get()) b->removeSelf();
    }
    if (eng::Image* gate = gate_.get()) raiseGate(*gate);
  }

 private:
  eng::Ref<eng::DisplayObject> bars_[3];
  eng::Ref<eng::Image> gate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<3>(Game& game) {
  return std::make_unique<fase3>(game);
}

}  // namespace lumidor
