// Level 2: two spikes bob up and down between the rocks and kill by overlap, tested every
// frame on their positions of the frame before.

#include <iterator>

#include "engine/display/Image.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Collision.h"
#include "game/classes/timerManager.h"
#include "game/mundo01/bobbingSpikes.h"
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

// Spikes by their centre, and their bob: y = centre + 50 cos(k t).
constexpr OverlapSpike kSpikes[] = {{tags::kSpike1, {122, 200}, SpikeBob{90, 5}},
                                    {tags::kSpike2, {292, 100}, SpikeBob{160, 6}}};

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
    for (const OverlapSpike& s : kSpikes) spikes_.add(engine_, group, s);
  }

  // The hero has already moved; the spikes move last, so the tests see last frame's spikes.
  void onFrame() override {
    // The record says "defeat" while the run goes on, so a kill hands a defeat over; only
    // the goal sequence's win marking, right before its change of scene, undoes it.
    if (!ended()) markDefeat();
    spikes_.frame(game_.collision, hero(), record_);
  }

 private:
  BobbingSpikes spikes_{std::size(kSpikes)};
};

}  // namespace

template <>
std::unique_ptr<eng::Scene> makeLevel<2>(Game& game) {
  return std::make_unique<fase2>(game);
}

}  // namespace lumidor
