// Level 8: five rocks over water. Gears orbit the first four two by two, fireballs leap out of
// the water between them; the key on the last rock lifts the gate in front of the goal at the
// left edge.

#include <numbers>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/fireballs.h"
#include "game/mundo01/hazardPieces.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

const char* const kBallTags[] = {tags::kBallWater1, tags::kBallWater2, tags::kBallWater3,
                                 tags::kBallWater4};

LevelSettings fase8Settings() {
  LevelSettings s = LevelSettings::forLevel(8);  // 120 points, cell row 1 column 9
  s.backdrop = Backdrop{.clouds = {{150, 100, 70}, {250, 10, 80}, {250, 300, 80}, {20, 80, 80}}};
  s.heroStart = {35, 40};
  s.startBlock = eng::Vec2{0, 130};
  s.goalFlag = eng::Vec2{-25, 128};  // at the left edge, behind the gate
  s.goalSensorOffset = 12;
  s.rocks = {{100, 120}, {180, 120}, {260, 120}, {340, 120}, {420, 120}};
  s.deadly = {{tags::kSpikedWheel, cleared(kCrushDeath)}};
  for (const char* ball : kBallTags) {
    s.deadly.push_back({ball, cleared(kSilentPlainDeath)});
  }
  return s;
}

constexpr Picture kChain{.file = "img/fase4/chain.png",
                         .w = 290,
                         .h = 8,
                         .cx = -12,
                         .cy = -25,
                         .scale = 0.7f,
                         .rotation = 90};  // hanging down to the gate
constexpr Picture kLight{"img/fase8/lightWater.png", 595, 86, 230, 240};

// The water is opaque and drawn over the hero and the fireballs. Its floor is solid and bears
// the fall sensor's tag: the fireballs rest on it, and a hero that reaches it has fallen.
struct Pool {
  Box box;
  eng::Color fill;
};
constexpr Pool kWater{{-50, 200, 630, 200, tags::kWater, eng::BodyDef{.isSensor = true}},
                      {60, 116, 253, 255}};
constexpr Pool kSurfaceBands[] = {
    {{-50, 195, 630, 5, tags::kLava, std::nullopt}, {178, 207, 249, 255}},
    {{-50, 200, 630, 5, tags::kLava, std::nullopt}, {97, 156, 246, 255}}};
constexpr Box kWaterFloor = waterFloor(-50, 270, 630, 1);

// The gate's body covers the goal sensor wholly until the key lifts it.
constexpr Picture kGate{"img/fase6/grade.png", 43, 67, -8, 85, nullptr, kSolid};
constexpr eng::Vec2 kKey{420, 102};  // drops onto the fifth rock

// Gears orbit the rocks two by two, opposite each other, clockwise on screen:
// (cx + 30 cos 5s, 112 + 30 sin 5s) and the same half a turn on.
constexpr float kCouples[] = {102, 180, 255, 340};
constexpr float kOrbitY = 112, kOrbitR = 30;
constexpr Picture gear(float x) {
  return Picture{"img/fase5/engrenagem.png", 14, 14, x, kOrbitY, tags::kSpikedWheel,
                 eng::BodyDef{.radius = 6}};
}
constexpr Orbit orbit(float cx, double angle) {
  return Orbit{.cx = cx,
               .cy = kOrbitY,
               .rx = kOrbitR,
               .ry = kOrbitR,
               .kx = 5,
               .ky = 5,
               .px = angle,
               .py = angle,
               .spin = 8};
}

// Fireballs start as sensors. The water makes one solid, so it comes to rest on the water
// floor and leaps again; a strip above the water makes it a sensor, so in the air it passes
// through everything, the gears included.
constexpr Fireball kFireballs[] = {
    {60, 160, -370}, {140, 160, -375}, {220, 160, -375}, {300, 160, -370}};
constexpr Box kStrips[] = {{40, 150, 40, 5, tags::kEnabledSensor, eng::BodyDef{.isSensor = true}},
                           {120, 150, 40, 5, tags::kEnabledSensor, eng::BodyDef{.isSensor = true}},
                           {200, 150, 40, 5, tags::kEnabledSensor, eng::BodyDef{.isSensor = true}},
                           {290, 150, 40, 5, tags::kEnabledSensor, eng::BodyDef{.isSensor = true}}};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase8 : public LevelSkeleton {
 public:
  explicit fase8(Game& game) : LevelSkeleton(game, fase8Settings()) {}

 protected:
  void build(eng::Group& group) override {
    addRocks(group);
    addGoal(group);
    // The first couple's second gear is drawn in front of everything, below.
    for (float cx : kCouples) addOrbit(add(group, gear(cx + kOrbitR)), orbit(cx, 0));
    for (std::size_t i = 1; i < 4; ++i) {
      const float cx = kCouples[i];
      addOrbit(add(group, gear(cx - kOrbitR)), orbit(cx, std::numbers::pi));
    }
    addKey(group, kKey.x, kKey.y);
    for (std::size_t i = 0; i < 4; ++i)
      fireballs_.add(engine_, group, kFireballs[i], kBallTags[i], Fireballs::kFromWater);
    addHero(group);
    paint(add(group, kWater.box), kWater.fill);
    add(group, kLight);
    for (const Pool& band : kSurfaceBands) paint(add(group, band.box), band.fill);
    addAll(group, kStrips);
    waterFloor_ = add(group, kWaterFloor);
    addControls(group);
    addStartBlock(group);
    gate_ = add(group, kGate);
    add(group, kChain);
    addOrbit(add(group, gear(kCouples[0] - kOrbitR)), orbit(kCouples[0], std::numbers::pi));
  }

  void onFrame() override { fireballs_.frame(); }

  void onContact(const eng::CollisionEvent& e) override {
    if (e.phase != eng::ContactPhase::Began) return;
    // Switched after this listener returns: Box2D's world must not change during a contact.
    for (const char* tag : kBallTags) {
      eng::DisplayObject* ball = nullptr;
      if (e.between(tags::kWater, tag, nullptr, &ball)) ball->body()->setSensor(false);
      if (e.between(tags::kEnabledSensor, tag, nullptr, &ball)) ball->body()->setSensor(true);
    }
    // A hero on the water floor lies out of sight behind the water: it has fallen as soon
    // as it gets there, not only once it leaves again.
    eng::DisplayObject* floor = nullptr;
    if (e.between(tags::kHero, tags::kFall, nullptr, &floor) && floor == waterFloor_.get()) {
      fallSequence();
    }
  }

  void openingAction(eng::DisplayObject&) override {
    game_.sound.playOpenGrad();
    if (eng::DisplayObject* gate = gate_.get()) raiseGate(*gate);
  }

 private:
  static void paint(eng::DisplayObject& box, eng::Color fill) {
    static_cast<eng::Rect&>(box).paint.fill = fill;
    box.setVisible(true);
  }

  Fireballs fireballs_{std::size(kFireballs)};
  eng::Ref<eng::DisplayObject> waterFloor_;
  eng::Ref<eng::Image> gate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<8>(Game& game) {
  return std::make_unique<fase8>(game);
}

}  // namespace lumidor
