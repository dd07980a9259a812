// Level 4: three pillars over a drop; spiked wheels roll along the chains between them, and
// below each gap a spring between two spikes throws a falling hero back up.

#include <cmath>

#include "game/Game.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase4Settings() {
  LevelSettings s = LevelSettings::forLevel(4);  // 80 points, cell row 1 column 5
  s.sawLoop = true;
  s.backdrop = Backdrop{.sky = {46, 218, 255, 255},
                        .clouds = {{150, 100},
                                   {250, 10},
                                   {-20, 80},
                                   {.left = 220, .top = 190, .alpha = 90, .w = 30, .radius = 10},
                                   {.left = 350, .top = 50, .w = 30, .radius = 10}}};
  s.startBlock.reset();  // the invisible top of the first pillar instead
  s.goalFlag = eng::Vec2{430, 140};
  s.goal = GoalVariant::CancelStashAndFreeze;
  s.fall = FallVariant::FreezeRegistryFirst;
  s.deadly = {{"rodaEsp", DeathVariant::CrushFreezeRegistry}, {"espinho", DeathVariant::Plain}};
  return s;
}

// Half-scale pictures are given at full size; the drawn size (and any body) is half of it.
constexpr float kHalf = 0.5f;
struct Picture {
  float cx, cy;
};
constexpr Picture kPillars[] = {{10, 130}, {180, 130}, {351, 130}};  // 80 x 188
constexpr Picture kMiniGrounds[] = {{95, 240}, {275, 240}};          // 86 x 90
constexpr Picture kChains[] = {{94, 160}, {265, 159}};               // 290 x 8, not turned

struct Box {
  float left, top, w, h;
  const char* tag;
};
// The pillar tops stand 13 points below the top of their pictures.
constexpr Box kPillarTops[] = {{-10, 96, 40, 35, "blockInit"},
                               {160, 96, 40, 35, "blockInit"},
                               {332, 96, 40, 37, "blockInvisible3"}};
constexpr Box kTrunks[] = {
    {-5, 133, 30, 42, "blokeio1"}, {165, 133, 30, 42, "blokeio2"}, {335, 133, 30, 42, "blokeio3"}};
constexpr Box kMiniFloors[] = {{74, 230, 43, 20, "miniChaoInvisible1"},
                               {254, 230, 43, 20, "miniChaoInvisible1"}};

struct Spring {
  float cx, cy, bounce;
};
constexpr Spring kSprings[] = {{95, 225, 1.2f}, {276, 225, 1.0f}};  // 23 x 16, half scale
constexpr Picture kSpikes[] = {{110, 227}, {80, 227}, {262, 227}, {290, 227}};  // 26 x 10, half

// Wheels: x = centre + reach cos(4 t) along y 160, 6 degrees a frame, in step.
struct Wheel {
  float startX, centre, reach;
};
constexpr Wheel kWheels[] = {{170, 95, 60}, {205, 260, 50}};
constexpr float kWheelY = 160;
constexpr float kWheelRadius = 8;
constexpr double kWheelK = 4, kPhaseStep = 0.01;
constexpr float kWheelTurn = 6;

// ---- Its own behaviour ----------------------------------------------------------------------

class fase4 : public LevelSkeleton {
 public:
  explicit fase4(Game& game) : LevelSkeleton(game, fase4Settings()) {}

 protected:
  void build(eng::Group& group) override {
    for (const Picture& p : kPillars)
      halfScale(addImage(group, "img/fase4/chaoInit.png", 80, 188, p.cx, p.cy));
    for (const Box& b : kPillarTops) {
      addRoundedBox(group, b.left, b.top, b.w, b.h, 2, staticBody(1, 0.3f, 0.2f), b.tag);
    }
    for (const Box& b : kTrunks) {
      addRoundedBox(group, b.left, b.top, b.w, b.h, 2, staticBody(0, 0, 0), b.tag);
    }
    for (const Picture& p : kMiniGrounds) {
      halfScale(addImage(group, "img/fase4/miniChao.png", 86, 90, p.cx, p.cy));
    }
    for (const Box& b : kMiniFloors) {
      addRoundedBox(group, b.left, b.top, b.w, b.h, 2, staticBody(1, 0.3f, 0.2f), b.tag);
    }
    for (const Spring& s : kSprings) {
      eng::Image& spring = halfScale(addImage(group, "img/fase4/mola.png", 23, 16, s.cx, s.cy));
      spring.myName = "mola1";
      engine_.physics.addBody(spring, staticBody(2, 0.2f, s.bounce));
    }
    for (const Picture& p : kSpikes) {
      eng::Image& spike = halfScale(addImage(group, "img/fase4/espinho.png", 26, 10, p.cx, p.cy));
      spike.myName = "espinho";
      engine_.physics.addBody(spike, staticBody(0, 0, 0));
    }
    addHero(group);
    addGoal(group);
    for (const Picture& p : kChains)
      halfScale(addImage(group, "img/fase4/chain.png", 290, 8, p.cx, p.cy));
    for (std::size_t i = 0; i < 2; ++i) {
      eng::Image& wheel =
          addImage(group, "img/rodaEspinho.png", 22, 23, kWheels[i].startX, kWheelY);
      wheel.myName = "rodaEsp";
      engine_.physics.addBody(wheel, eng::BodyDef{.radius = kWheelRadius});
      wheels_[i] = wheel;
    }

    engine_.events.addEnterFrame([this] { moveWheels(); });
  }

 private:
  // Scaled before any body is added, so the body takes the drawn size.
  static eng::Image& halfScale(eng::Image& img) {
    img.setScale(kHalf, kHalf);
    return img;
  }

  void moveWheels() {
    const float c = static_cast<float>(std::cos(kWheelK * t_));
    for (std::size_t i = 0; i < 2; ++i) {
      if (eng::Image* wheel = wheels_[i].get()) {
        wheel->setRotation(wheel->rotation() + kWheelTurn);
        wheel->setX(kWheels[i].centre + kWheels[i].reach * c);
      }
    }
    t_ += kPhaseStep;
  }

  eng::Ref<eng::Image> wheels_[2];
  double t_ = 0;
};

}  // namespace

std::unique_ptr<eng::Scene> makeFase4(Game& game) { return std::make_unique<fase4>(game); }

}  // namespace lumidor
