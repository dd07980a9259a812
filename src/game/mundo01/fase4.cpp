// Level 4: three pillars over a drop; spiked wheels roll along the chains between them, and
// below each gap a spring between two spikes throws a falling hero back up.

#include "game/Game.h"
#include "game/mundo01/hazardPieces.h"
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
  s.goal = Ending{.outcome = Ending::Outcome::Win,
                  .cancelStash = true,
                  .registry = Registry::Freeze,
                  .stopGear = true};
  s.fall = Ending{.registry = Registry::Freeze};
  s.deadly = {{tags::kSpikedWheel, frozen(kCrushDeath)}, {tags::kSpike, kPlainDeath}};
  return s;
}

// Half-scale pictures are given at full size; the drawn size (and any body) is half of it.
constexpr float kHalf = 0.5f;
constexpr Picture half(Picture p) {
  p.scale = kHalf;
  return p;
}
constexpr Picture kPillars[] = {half({"img/fase4/chaoInit.png", 80, 188, 10, 130}),
                                half({"img/fase4/chaoInit.png", 80, 188, 180, 130}),
                                half({"img/fase4/chaoInit.png", 80, 188, 351, 130})};
constexpr Picture kMiniGrounds[] = {half({"img/fase4/miniChao.png", 86, 90, 95, 240}),
                                    half({"img/fase4/miniChao.png", 86, 90, 275, 240})};
constexpr Picture kChains[] = {half({"img/fase4/chain.png", 290, 8, 94, 160}),
                               half({"img/fase4/chain.png", 290, 8, 265, 159})};

// The pillar tops stand 13 points below the top of their pictures.
constexpr Box kPillarTops[] = {{-10, 96, 40, 35, tags::kStartBlock, kSolid, 2},
                               {160, 96, 40, 35, tags::kStartBlock, kSolid, 2},
                               {332, 96, 40, 37, tags::kInvisibleBlock3, kSolid, 2}};
constexpr Box kTrunks[] = {{-5, 133, 30, 42, tags::kTrunk1, kSlick, 2},
                           {165, 133, 30, 42, tags::kTrunk2, kSlick, 2},
                           {335, 133, 30, 42, tags::kTrunk3, kSlick, 2}};
constexpr Box kMiniFloors[] = {{74, 230, 43, 20, tags::kMiniFloor, kSolid, 2},
                               {254, 230, 43, 20, tags::kMiniFloor, kSolid, 2}};

// Springs between spikes below each gap; the first throws harder.
constexpr Picture kSprings[] = {spring(95, 225), spring(276, 225, 1.0f)};
constexpr Picture kSpikes[] = {
    {"img/fase4/espinho.png", 26, 10, 110, 227, tags::kSpike, kSlick, kHalf},
    {"img/fase4/espinho.png", 26, 10, 80, 227, tags::kSpike, kSlick, kHalf},
    {"img/fase4/espinho.png", 26, 10, 262, 227, tags::kSpike, kSlick, kHalf},
    {"img/fase4/espinho.png", 26, 10, 290, 227, tags::kSpike, kSlick, kHalf}};

// Wheels roll along the chains at y 160, x = centre + reach cos(4 t), 6 degrees a frame, in
// step; each starts a little off its path and joins it on the first frame.
constexpr float kWheelY = 160;
constexpr eng::BodyDef kWheelBody{.radius = 8};
constexpr Picture kWheels[] = {
    {"img/rodaEspinho.png", 22, 23, 170, kWheelY, tags::kSpikedWheel, kWheelBody},
    {"img/rodaEspinho.png", 22, 23, 205, kWheelY, tags::kSpikedWheel, kWheelBody}};
constexpr Orbit kWheelPaths[] = {{.cx = 95, .cy = kWheelY, .rx = 60, .kx = 4, .spin = 6},
                                 {.cx = 260, .cy = kWheelY, .rx = 50, .kx = 4, .spin = 6}};

// ---- Its own behaviour ----------------------------------------------------------------------

class fase4 : public LevelSkeleton {
 public:
  explicit fase4(Game& game) : LevelSkeleton(game, fase4Settings()) {}

 protected:
  void build(eng::Group& group) override {
    addAll(group, kPillars);
    addAll(group, kPillarTops);
    addAll(group, kTrunks);
    addAll(group, kMiniGrounds);
    addAll(group, kMiniFloors);
    addAll(group, kSprings);
    addAll(group, kSpikes);
    addHero(group);
    addGoal(group);
    addAll(group, kChains);
    for (std::size_t i = 0; i < 2; ++i) addOrbit(add(group, kWheels[i]), kWheelPaths[i]);
  }
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<4>(Game& game) {
  return std::make_unique<fase4>(game);
}

}  // namespace lumidor
