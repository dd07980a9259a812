// Level 5: narrow passages in one scenery picture, with invisible walls and floors laid over
// it. A gear rides its rail down the drop from the start ledge, three wheels sway in the shaft
// the spring throws the hero up, and the key low on the right lowers a bridge to the goal.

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

LevelSettings fase5Settings() {
  LevelSettings s = LevelSettings::forLevel(5);  // 90 points, cell row 1 column 6
  s.backdrop = Backdrop{.sky = {175, 240, 253, 255}, .skyBox = {.w = 630}};
  s.heroStart = {80, 40};  // it drops onto the start ledge
  s.startBlock.reset();    // the start ledge is the first ground box
  s.deadly = {{tags::kSpikedWheel, kCrushDeath}};
  return s;
}

constexpr Picture kScenery{"img/fase5/cenario.png", 520, 550, 238, 200};

// The scenery picture is painted from these boxes (art/paint_ground.py keeps a copy).
constexpr Box ground(float left, float top, float w, float h) {
  return {left, top, w, h, tags::kStartBlock, kSolid};
}
constexpr Box kGround[] = {
    ground(52, 71, 42, 10),  // start ledge under the hero
    ground(115, 0, 1, 69),    ground(78, 251, 110, 1),
    ground(78, 130, 1, 85),   ground(63, 0, 1, 80),
    ground(77, 71, 14, 59),   ground(131, 70, 1, 58),
    ground(113, 9, 20, 59),   ground(115, 128, 20, 59),
    ground(73, 217, 20, 1),   ground(125, 187, 31, 1),
    ground(159, 0, 1, 188),   ground(76, 217, 20, 32),
    ground(220, 30, 1, 298),  ground(58, 30, 35, 1),
    ground(250, 30, 1, 298),  ground(185, 251, 1, 80),
    ground(220, 30, 30, 280), ground(204, 220, 20, 20),  // spring block, carries the spring
    ground(250, 89, 30, 15),  ground(251, 168, 30, 15),
    ground(252, 247, 30, 15),  // key ledge, carries the key
    ground(304, 129, 30, 15), ground(304, 210, 30, 15),
    ground(334, 93, 15, 300), ground(334, 0, 15, 30),
    ground(449, 92, 40, 13),  // goal ledge, carries the goal sensor
    ground(90, 0, 1, 30)};

// The picture shows the goal; its sensor stands 2 above the goal ledge.
constexpr Box kGoalSensor{461, 74, 20, 16, tags::kGoal, kSolid};

// The bridge comes down from above the screen; only then is the walkway at its foot solid.
constexpr Picture kBridge{"img/fase5/bridge.png", 72, 169, 400, -100};
constexpr float kBridgeDownY = 20;
constexpr double kBridgeMs = 2000;
constexpr Box kWalkway{365, 102, 70, 1, nullptr, std::nullopt};
constexpr eng::Color kWalkwayWhite{255, 255, 255, 255};

constexpr Picture kSpring{"img/fase5/mola.png", 15, 7, 212, 220, tags::kBlockSpring,
                          solid(1, 0.2f, 0.2f)};
// A force of 37 for one frame, given as the impulse 37 x 1/30 s: it adds about 333 points a
// second upward to the 10 x 10 hero. Landing on the spring rebounds at once, so the push is what
// throws the hero; from the hop off the tunnel floor it lifts the hero's foot to about y 10,
// over the top of the column (y 30) that the way on crosses.
constexpr float kSpringForce = 37;

constexpr eng::Vec2 kKey{265, 239.5f};  // above the key ledge; it settles on it

// The wheels sway across the shaft, x = 190 + 15 cos(k t - pi), turning 6 degrees a frame;
// the gear rides its rail, y = 130 + 105 cos(8 t - pi), and never turns. All start at their
// table places and jump onto their paths on the first frame.
constexpr eng::BodyDef kHazardBody{.radius = 8};
constexpr double kPi = 3.14159265358979323846;
constexpr Picture wheelAt(float y) {
  return {"img/rodaEspinho.png", 22, 23, 205, y, tags::kSpikedWheel, kHazardBody};
}
constexpr Orbit swayAt(float y, double k) {
  return {.cx = 190, .cy = y, .rx = 15, .kx = k, .px = -kPi, .spin = 6};
}
// Middle wheel, rodaEspinho2, rodaEspinho3, in drawing order.
constexpr Picture kWheels[] = {wheelAt(102), wheelAt(53), wheelAt(154)};
constexpr Orbit kWheelPaths[] = {swayAt(102, 4), swayAt(53, 4), swayAt(154, 5)};
constexpr Picture kGear{
    "img/fase5/engrenagemComApoio.png", 16, 17, 105, 10, tags::kSpikedWheel, kHazardBody};
constexpr Orbit kGearPath{.cx = 105, .cy = 130, .ry = 105, .ky = 8, .py = -kPi / 2};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase5 : public LevelSkeleton {
 public:
  explicit fase5(Game& game) : LevelSkeleton(game, fase5Settings()) {}

 protected:
  void build(eng::Group& group) override {
    add(group, kScenery);
    walkway_ = addBox(group, kWalkway.left, kWalkway.top, kWalkway.w, kWalkway.h, std::nullopt);
    addHero(group);
    addControls(group);
    addAll(group, kGround);
    add(group, kGoalSensor);
    bridge_ = add(group, kBridge);
    add(group, kSpring);
    addKey(group, kKey.x, kKey.y);
    for (std::size_t i = 0; i < std::size(kWheels); ++i)
      addOrbit(add(group, kWheels[i]), kWheelPaths[i]);
    addOrbit(add(group, kGear), kGearPath);
  }

  void openingAction(eng::DisplayObject&) override {
    eng::Image* bridge = bridge_.get();
    if (!bridge) return;
    eng::TweenParams down;
    down.time = kBridgeMs;
    down.easing = eng::Easing::Linear;
    down.y = kBridgeDownY;
    down.onComplete = [this](eng::DisplayObject&) { layWalkway(); };
    tween(*bridge, std::move(down));
  }

  // Leaving the spring, whichever way, throws the hero up.
  void onContact(const eng::CollisionEvent& e) override {
    if (e.phase != eng::ContactPhase::Ended || !e.between(tags::kHero, tags::kBlockSpring)) return;
    eng::DisplayObject* h = hero();
    if (h && h->body()) h->body()->applyForce(0, -kSpringForce, h->x(), h->y());
  }

 private:
  void layWalkway() {
    game_.sound.playOpenGrad();
    eng::Rect* walkway = walkway_.get();
    if (!walkway) return;
    walkway->paint.fill = kWalkwayWhite;
    walkway->setVisible(true);
    engine_.physics.addBody(*walkway, kSolid);
  }

  eng::Ref<eng::Image> bridge_;
  eng::Ref<eng::Rect> walkway_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<5>(Game& game) {
  return std::make_unique<fase5>(game);
}

}  // namespace lumidor
