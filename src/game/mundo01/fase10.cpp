// Level 10: eleven rocks between four hidden pillars, guarded by thirteen wheels and gears,
// seven of them moving. The key lies inside a ring of two circling wheels; it lifts the thin
// gate on the tall pillar, and the way goes down the shaft past three wheels to the small flag.

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

// The hero starts on the start pillar beside the screen-edge wall at x -5..-4, one point clear
// of it. At (0, 40) it would stand 1 point inside: the first step pushes it out to the right,
// but that contact with the wall arms a jump in mid-air before the hero has landed.
constexpr eng::Vec2 kHeroStart{2, 40};

LevelSettings fase10Settings() {
  LevelSettings s = LevelSettings::forLevel(10);  // 140 points, cell row 1 column 11
  s.backdrop = Backdrop{.sky = {44, 192, 238, 255}, .skyBox = {.w = 630}};
  s.heroStart = kHeroStart;
  s.startBlock.reset();  // the hidden start pillar instead
  // Drawn after everything else but the last wheel, in front of the hero and the buttons.
  s.rocks = {{43, 159},  {112, 225}, {160, 260}, {205, 220}, {236, 190}, {252, 140},
             {290, 240}, {340, 200}, {375, 170}, {345, 125}, {450, 220}};
  s.deadly = {{tags::kSpikedWheel, kCrushDeath}};  // a rising gate keeps rising
  s.topBanner = false;
  return s;
}

constexpr Picture kScenery{"img/fase10/cenario.png", 520, 550, 238, 170};

// The scenery picture is painted from these boxes (art/paint_ground.py keeps a copy).
constexpr Box kPillars[] = {{-22, 184, 25, 140, tags::kStartBlock},  // start pillar
                            {248, 184, 25, 137, tags::kStartBlock},  // middle pillar
                            {394, 83, 25, 237, tags::kStartBlock},   // tall pillar
                            {473, 22, 25, 297, tags::kStartBlock}};  // right wall of the shaft

// The thin gate stands on the tall pillar's top at its right edge; the key lifts it to y 0.
constexpr Picture kGate{"img/fase10/grade.png", 5, 50, 416, 58, tags::kGate, kSolid};
constexpr eng::Vec2 kKey{255, 80};  // drops onto the sixth rock, inside the ring
constexpr Picture kFlag{"img/fase10/flag.png", 22, 13, 450, 210};
constexpr Box kGoalBody{443, 210, 10, 5, tags::kGoal, kSolid};  // on the last rock

// Every hazard has a circular body of radius 8. Those that move run on theta = 8 t - pi, a
// cycle in about 78.5 frames, each from its table place (theta = -pi) on the first frame.
constexpr double kPi = 3.14159265358979323846;
constexpr double kK = 8, kTheta0 = -kPi;
constexpr eng::BodyDef kHazardBody{.radius = 8};
struct Hazard {
  Picture picture;
  Orbit path;
};
/// A wheel that only turns.
constexpr Hazard wheel(float x, float y, float spin) {
  return {{"img/rodaEspinho.png", 22, 23, x, y, tags::kSpikedWheel, kHazardBody},
          {.cx = x, .cy = y, .spin = spin}};
}
/// A wheel placed where its path starts.
constexpr Hazard wheel(float x, float y, Orbit path) {
  Hazard h = wheel(x, y, path.spin);
  h.path = path;
  return h;
}
/// A path on the ring round the key, radius 30 about (251, 131).
constexpr Orbit ring(double px, double py, float spin) {
  return {.cx = 251,
          .cy = 131,
          .rx = 30,
          .ry = 30,
          .kx = kK,
          .ky = kK,
          .px = px,
          .py = py,
          .spin = spin};
}
constexpr Hazard gear(float x) {
  return {{"img/fase5/engrenagemComApoio.png", 16, 17, x, 25, tags::kSpikedWheel, kHazardBody},
          {.cx = x, .cy = 130, .ry = 105, .ky = kK, .py = kTheta0 + kPi / 2}};  // y 25..235
}
// rodaEspinho1 to rodaEspinho10, then the two gears with support, in drawing order.
constexpr Hazard kHazards[] = {
    wheel(92, 186, 7), wheel(132, 186, 6),
    // x 105..215 from the left end, through the top of the third rock.
    wheel(105, 252, {.cx = 160, .cy = 252, .rx = 55, .kx = kK, .px = kTheta0, .spin = 8}),
    // y 185..235 from the top.
    wheel(235, 185,
          {.cx = 235, .cy = 210, .ry = 25, .ky = kK, .py = kTheta0 + kPi / 2, .spin = -8}),
    // The ring round the key: one from its left end clockwise, the other from its top
    // anticlockwise.
    wheel(221, 131, ring(kTheta0, kTheta0, 8)),
    wheel(251, 101, ring(kTheta0 - kPi / 2, kTheta0 + kPi / 2, -8)),
    wheel(393, 168, 8),                                            // on the tall pillar's left face
    wheel(442, 130, -8), wheel(470, 180, 8), wheel(420, 210, -8),  // in the shaft
    gear(45), gear(300)};
// rodaEspinho11, in front of all: x 315..385.
constexpr Hazard kFrontWheel =
    wheel(315, 152, {.cx = 350, .cy = 152, .rx = 35, .kx = kK, .px = kTheta0, .spin = 8});

// ---- Its own behaviour ----------------------------------------------------------------------

class fase10 : public LevelSkeleton {
 public:
  explicit fase10(Game& game) : LevelSkeleton(game, fase10Settings()) {}

 protected:
  void build(eng::Group& group) override {
    add(group, kScenery);
    addAll(group, kPillars);
    gate_ = add(group, kGate);
    add(group, kFlag);
    add(group, kGoalBody);
    addKey(group, kKey.x, kKey.y);
    for (const Hazard& h : kHazards) hazard(group, h);
    addHero(group);
    addControls(group);
    addRocks(group);
    hazard(group, kFrontWheel);
  }

  void openingAction(eng::DisplayObject&) override {
    game_.sound.playOpenGrad();
    if (eng::Image* gate = gate_.get()) raiseGate(*gate);
  }

 private:
  void hazard(eng::Group& group, const Hazard& h) { addOrbit(add(group, h.picture), h.path); }

  eng::Ref<eng::Image> gate_;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<10>(Game& game) {
  return std::make_unique<fase10>(game);
}

}  // namespace lumidor
