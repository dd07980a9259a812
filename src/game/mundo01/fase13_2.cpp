// Level 13, second half: three hidden blocks and five rocks, gears of which two swing through
// the whole height of the screen, and red enemies rising from the bottom again and again. The
// key lifts the gate that shuts in the goal flag. The clock goes on from level 13, and the goal
// opens the end of the world on the map and clears level 13's checkpoint.

#include <iterator>
#include <numbers>

#include "engine/display/Shapes.h"
#include "game/Game.h"
#include "game/mundo01/checkpoint.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase13_2Settings() {
  LevelSettings s = LevelSettings::forLevel(13);
  s.sceneName = "mundo01.fase13_2";
  s.actualPhase = "mundo01.fase13";  // Retry starts level 13 again
  s.nextPhase = "mundo01.fase14";
  s.points = 150;
  s.progressCell = LevelSettings::Cell{1, 14};  // the end of the world on the map
  // Level 13's theme still plays: it starts again from the top, one copy only.
  s.themeStart = ThemeStart::Restart;
  s.controls = ControlsVariant::SharedSetWithJumpZone;
  s.heroStart = {10, 150};
  s.startBlock.reset();  // block 1 instead
  s.rocks = {{75, 170}, {120, 210}, {200, 200}, {300, 200}, {390, 200}};
  s.rockSize = {27, 13};
  s.deadly = {{tags::kSpikedWheel, kCrushDeath}, {tags::kEnemy, kCrushDeath}};
  return s;
}

constexpr Picture kWorldArt{"img/fase13/cenarioSubFase.png", 580, 550, 238, 200};

constexpr Box kBlock1{0, 213, 21, 120, tags::kStartBlock};
constexpr Box kPillars[] = {{136, 210, 30, 150, tags::kStartBlock},   // 2
                            {453, 213, 30, 150, tags::kStartBlock}};  // 3, under the flag

constexpr eng::BodyDef kSensor{.density = 0, .friction = 0, .bounce = 0, .isSensor = true};
constexpr Picture kKey{"img/fase5/key.png", 10, 12, 200, 160, tags::kKey, kSensor};
constexpr Picture kGate{"img/fase6/grade.png", 43, 67, 475, 180, tags::kGate, kSlick};
constexpr float kGateOpenY = 110;  // the flag below it is free

// Three goal bodies: the flag behind the gate, a hidden block at the top right, and a red
// block at the bottom left below the screen's edge. The red one wins without the key; it may
// be a leftover, but it is part of the level as it has always played, so it stays.
constexpr Picture kGoalFlag{"img/flagWin.png", 15, 17, 470, 200, tags::kGoal, kSensor};
constexpr Box kTopRightGoal{461, 74, 20, 16, tags::kGoal};
constexpr Box kBottomGoal{50, 320, 20, 16, tags::kGoal, kSlick};
constexpr eng::Color kBottomGoalColour{255, 100, 100, 255};

// Gears: default material, a body of radius 30 (gear 6: 8). Gears 2 and 3 swing from y -5 down
// to 285 and back: y = 140 + 145 cos(1.5 t - pi) and 140 + 145 cos(2 t + pi), written here as
// sines a quarter turn on.
constexpr eng::BodyDef kGearBody{.radius = 30};
constexpr eng::BodyDef kSmallGearBody{.radius = 8};
constexpr const char* kGearImage = "img/fase5/engrenagem.png";
constexpr Picture kGears[] = {{kGearImage, 70, 68, -15, 102, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 98, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 212, 95, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 215, 250, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 340, 80, tags::kSpikedWheel, kGearBody},
                              {kGearImage, 70, 68, 472, 95, tags::kSpikedWheel, kSmallGearBody}};
constexpr double kQuarter = std::numbers::pi / 2;
constexpr Orbit kGearPaths[] = {
    {.cx = -15, .cy = 102, .spin = 6},
    {.cx = 98, .cy = 140, .ry = 145, .ky = 1.5, .py = -std::numbers::pi + kQuarter, .spin = -6},
    {.cx = 212, .cy = 140, .ry = 145, .ky = 2, .py = std::numbers::pi + kQuarter, .spin = 5},
    {.cx = 215, .cy = 250, .spin = -5},
    {.cx = 340, .cy = 80, .spin = -7},
    {.cx = 472, .cy = 95, .spin = 5}};

// Enemies rise from the bottom edge; even ones a little faster, so the five drift out of step.
constexpr eng::BodyDef kEnemyBody = [] {
  eng::BodyDef d = kSolid;
  d.radius = 12;
  return d;
}();
constexpr const char* kEnemyImage = "img/fase13/enemie_red.png";
constexpr Picture kEnemies[] = {{kEnemyImage, 25, 49, 40, 320, tags::kEnemy, kEnemyBody},
                                {kEnemyImage, 25, 49, 120, 320, tags::kEnemy, kEnemyBody},
                                {kEnemyImage, 25, 49, 220, 320, tags::kEnemy, kEnemyBody},
                                {kEnemyImage, 25, 49, 300, 320, tags::kEnemy, kEnemyBody},
                                {kEnemyImage, 25, 49, 380, 320, tags::kEnemy, kEnemyBody}};
// Counted in tenths of a point, so that an even enemy starts again every 151 frames exactly
// and no rounding drifts it by a frame.
constexpr int kOddRise = 20, kEvenRise = 22;  // a frame, enemies counted from 1
constexpr int kEnemyTop = -100;               // above this it starts again from the bottom
constexpr int kEnemyBottom = 3200;
constexpr float kTenth = 0.1f;

// ---- Its own behaviour ----------------------------------------------------------------------

class fase13_2 : public LevelSkeleton {
 public:
  explicit fase13_2(Game& game) : LevelSkeleton(game, fase13_2Settings()) {}

 protected:
  // The clock goes on from level 13's.
  std::optional<int> clockStart() const override {
    if (received_ && received_->sec) return received_->sec;
    return std::nullopt;
  }
  void build(eng::Group& group) override {
    add(group, kWorldArt);
    addAll(group, kPillars);
    add(group, kGoalFlag);
    gate_ = add(group, kGate);
    for (std::size_t i = 0; i < std::size(kGears); ++i)
      addOrbit(add(group, kGears[i]), kGearPaths[i]);
    add(group, kKey);
    add(group, kBlock1);
    addHero(group);
    addControls(group);
    for (std::size_t i = 0; i < std::size(kEnemies); ++i) enemies_[i] = add(group, kEnemies[i]);
    addRocks(group);
    addJumpZone(group);
    add(group, kTopRightGoal);
    eng::DisplayObject& bottom = add(group, kBottomGoal);
    bottom.setVisible(true);
    if (auto* rect = dynamic_cast<eng::Rect*>(&bottom)) rect->paint.fill = kBottomGoalColour;
  }

  void onFrame() override {
    for (std::size_t i = 0; i < std::size(enemies_); ++i) {
      eng::DisplayObject* enemy = enemies_[i].get();
      if (!enemy) continue;
      const bool even = (i + 1) % 2 == 0;
      int& y = enemyY_[i];
      y -= even ? kEvenRise : kOddRise;
      if (y < kEnemyTop) y = kEnemyBottom;
      enemy->setY(static_cast<float>(y) * kTenth);
    }
  }

  // The gate rises off the flag; no gate sound, only the key's.
  void openingAction(eng::DisplayObject&) override {
    if (eng::DisplayObject* gate = gate_.get()) raiseGate(*gate, kGateOpenY);
  }

  // The pair is won: the next visit to level 13 starts at its beginning again.
  void onGoal() override { kLevel13Checkpoint.write(game_.score2, 0); }

 private:
  eng::Ref<eng::DisplayObject> gate_;
  eng::Ref<eng::DisplayObject> enemies_[std::size(kEnemies)];
  int enemyY_[std::size(kEnemies)] = {kEnemyBottom, kEnemyBottom, kEnemyBottom, kEnemyBottom,
                                      kEnemyBottom};
};

}  // namespace

std::unique_ptr<eng::Scene> makeSubLevel13(Game& game) { return std::make_unique<fase13_2>(game); }

}  // namespace lumidor
