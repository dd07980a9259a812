// Level 2: two spikes bob up and down between the rocks and kill by overlap, tested every
// frame on their positions of the frame before.

#include <cmath>

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Collision.h"
#include "game/classes/timerManager.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

// ---- The level's table ----------------------------------------------------------------------

LevelSettings fase2Settings() {
  LevelSettings s = LevelSettings::forLevel(2);  // 60 points, cell row 1 column 3
  s.backdrop = Backdrop{.clouds = {{150, 100, 70}, {250, 10, 80}, {250, 300, 80}}};
  s.goalFlag = eng::Vec2{430, 140};
  s.rocks = {{130, 80}, {60, 120}, {200, 120}, {280, 160}, {350, 150}};
  s.goal = Ending{.outcome = Ending::Outcome::Win, .cancelStash = true};  // no saw to stop
  return s;
}

// A spike by its left edge and vertical centre, and its bob: y = centre + 50 cos(k t).
struct Spike {
  const char* tag;
  float left, y;
  float bobCentre, bobK;
};
constexpr Spike kSpikes[] = {{tags::kSpike1, 110, 200, 90, 5}, {tags::kSpike2, 280, 100, 160, 6}};
constexpr float kSpikeW = 24, kSpikeH = 15;
// Box2D keeps bodies apart by a skin: about half a point at rest, and over a point while a
// rising spike pushes the hero up. A body the size of the picture would hold the hero just off
// the picture. Inset by two points, the body holds the hero inside the picture's edge, so
// standing on (or riding) a spike is a kill as it should be.
constexpr float kSpikeBodyInset = 2;
constexpr float kBobAmplitude = 50;
constexpr double kPhaseStep = 0.01;

// ---- Its own behaviour ----------------------------------------------------------------------

class fase2 : public LevelSkeleton {
 public:
  explicit fase2(Game& game) : LevelSkeleton(game, fase2Settings()) {}

 protected:
  // Whatever the last scene left in the timer stash goes before this level's clock starts.
  void onMusicStarted() override { game_.timerStash.cancelAll(); }
  void build(eng::Group& group) override {
    addRocks(group);
    addStartBlock(group);
    addGoal(group);
    addHero(group);
    for (std::size_t i = 0; i < 2; ++i) {
      const Spike& s = kSpikes[i];
      eng::Image& spike =
          addImage(group, "img/espinho.png", kSpikeW, kSpikeH, s.left + kSpikeW / 2, s.y);
      spike.myName = s.tag;
      engine_.physics.addBody(spike, eng::BodyDef{.box = eng::Vec2{kSpikeW - 2 * kSpikeBodyInset,
                                                                   kSpikeH - 2 * kSpikeBodyInset}});
      spikes_[i] = spike;
    }
  }

  // The hero has already moved; the spikes move last, so the tests see last frame's spikes.
  void onFrame() override {
    // The record says "defeat" while the run goes on, so a kill hands a defeat over; only
    // the goal sequence's win marking, right before its change of scene, undoes it.
    if (!ended()) markDefeat();
    for (const auto& spike : spikes_) {
      game_.collision.destroyPlayer(spike.get(), hero(), record_);
    }
    for (std::size_t i = 0; i < 2; ++i) {
      if (eng::Image* spike = spikes_[i].get()) {
        spike->setY(kSpikes[i].bobCentre +
                    kBobAmplitude * static_cast<float>(std::cos(kSpikes[i].bobK * t_)));
      }
    }
    t_ += kPhaseStep;
  }

 private:
  eng::Ref<eng::Image> spikes_[2];
  double t_ = 0;
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<2>(Game& game) {
  return std::make_unique<fase2>(game);
}

}  // namespace lumidor
