// Level 1: drop onto the start block, climb and descend the rocks, take the key on the lowest
// rock, which lifts the gate over the goal, and walk into the goal on the right.

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/classes/Controle.h"
#include "game/classes/Sound.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase1Settings() {
  LevelSettings s = LevelSettings::forLevel(1);  // 50 points, cell row 1 column 2
  s.themeStart = ThemeStart::FlagAware;
  s.backdrop = Backdrop{.clouds = {{150, 100, 70}, {250, 10, 80}, {250, 300, 80}}};
  s.goalFlag = eng::Vec2{430, 145};
  s.goalSensorOffset = 5;
  s.rocks = {{130, 80},  {60, 120},  {210, 270}, {280, 240}, {330, 210},
             {260, 185}, {340, 160}, {260, 120}, {330, 90}};
  s.goal = Ending{.outcome = Ending::Outcome::Win, .cancelStash = true};  // no saw to stop
  s.fall = Ending{.cancelStash = true};
  return s;
}

constexpr eng::Vec2 kKey{210, 240};  // above the third rock; it drops onto it
constexpr eng::Vec2 kChain{440, 8};
constexpr eng::Vec2 kGate{443, 100};  // its body covers the goal sensor until lifted

// ---- Its own behaviour ----------------------------------------------------------------------

class fase1 : public LevelSkeleton {
 public:
  explicit fase1(Game& game) : LevelSkeleton(game, fase1Settings()) {}

 protected:
  void build(eng::Group& group) override {
    game_.controle.back();  // the back key asks whether to leave the game
    addRocks(group);
    addStartBlock(group);
    addKey(group, kKey.x, kKey.y);
    addChain(group, kChain.x, kChain.y);
    addGoal(group);
    eng::Image& gate = addGate(group, kGate.x, kGate.y);
    engine_.physics.addBody(gate, kSolid);
    gate_ = gate;
    addHero(group);
  }

  void openingAction(eng::DisplayObject&) override {
    game_.sound.playOpenGrad();
    if (eng::Image* gate = gate_.get()) raiseGate(*gate);
  }

 private:
  eng::Ref<eng::Image> gate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<1>(Game& game) {
  return std::make_unique<fase1>(game);
}

}  // namespace lumidor
