// Level 3: a saw sweeps the floor the hero lands on; past it, the key on the lowest rock
// removes the bars of the cage round the goal while the gate image rises.

#include <cmath>

#include "game/Game.h"
#include "game/classes/Sound.h"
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
  s.goal = GoalVariant::ClearRegistry;
  s.deadly = {{"rodaEsp", DeathVariant::Fade}};
  return s;
}

struct Box {
  float left, top, w, h;
};
constexpr Box kStartBox{-50, 182, 248, 30};  // the floor the hero lands on, under the saw
// The ledges and walls outline the ground image (no tag: they only collide).
constexpr Box kGround[] = {{13, 119, 67, 20}, {115, 119, 67, 20}, {12, 0, 2, 140},
                           {79, 0, 2, 140},   {113, 0, 2, 140},   {182, 0, 2, 140},
                           {250, -70, 2, 160}};
// The cage round the goal sensor, closed below by the goal floor.
constexpr Box kBars[] = {{420, 70, 40, 1}, {420, 70, 1, 57}, {460, 70, 1, 57}};

constexpr eng::Vec2 kGroundImage{90, 100};
constexpr float kGroundScale = 0.8f;
constexpr eng::Vec2 kKey{225, 240};  // above the seventh rock; it drops onto it
constexpr eng::Vec2 kChain{440, 8};
constexpr eng::Vec2 kGate{443, 100};

// The saw: x = 100 + 70 cos(5 t) along y 180, 6 degrees a frame.
constexpr eng::Vec2 kSawStart{170, 180};
constexpr float kSawRadius = 7;
constexpr double kSawCentre = 100, kSawReach = 70, kSawK = 5, kPhaseStep = 0.01;
constexpr float kSawTurn = 6;

// ---- Its own behaviour ----------------------------------------------------------------------

class fase3 : public LevelSkeleton {
 public:
  explicit fase3(Game& game) : LevelSkeleton(game, fase3Settings()) {}

 protected:
  void build(eng::Group& group) override {
    addRocks(group);
    eng::Image& ground =
        addImage(group, "img/chaoFase3.png", 406, 421, kGroundImage.x, kGroundImage.y);
    ground.setScale(kGroundScale, kGroundScale);
    addRoundedBox(group, kStartBox.left, kStartBox.top, kStartBox.w, kStartBox.h, 2,
                  staticBody(1, 0.3f, 0.2f), "blockInit");
    for (const Box& b : kGround) addBox(group, b.left, b.top, b.w, b.h, staticBody(0, 0, 0));
    addHero(group);
    addKey(group, kKey.x, kKey.y);
    addChain(group, kChain.x, kChain.y);
    addGoal(group);
    for (std::size_t i = 0; i < 3; ++i) {
      const Box& b = kBars[i];
      bars_[i] = addBox(group, b.left, b.top, b.w, b.h, eng::BodyDef{});
    }
    gate_ = addGate(group, kGate.x, kGate.y);
    eng::Image& saw = addImage(group, "img/fase5/engrenagem.png", 16, 16, kSawStart.x, kSawStart.y);
    saw.myName = "rodaEsp";
    engine_.physics.addBody(saw, eng::BodyDef{.radius = kSawRadius});
    saw_ = saw;

    engine_.events.addEnterFrame([this] { moveSaw(); });
  }

  // The cage opens at once; the gate image only shows it, rising afterwards.
  void openingAction(eng::DisplayObject&) override {
    game_.sound->playOpenGrad();
    for (auto& bar : bars_) {
      if (eng::Rect* b = bar.get()) b->removeSelf();
    }
    if (eng::Image* gate = gate_.get()) raiseGate(*gate);
  }

 private:
  void moveSaw() {
    eng::Image* saw = saw_.get();
    if (!saw) return;
    saw->setRotation(saw->rotation() + kSawTurn);
    saw->setX(static_cast<float>(kSawCentre + kSawReach * std::cos(kSawK * t_)));
    t_ += kPhaseStep;
  }

  eng::Ref<eng::Rect> bars_[3];
  eng::Ref<eng::Image> gate_;
  eng::Ref<eng::Image> saw_;
  double t_ = 0;
};

}  // namespace

std::unique_ptr<eng::Scene> makeFase3(Game& game) { return std::make_unique<fase3>(game); }

}  // namespace lumidor
