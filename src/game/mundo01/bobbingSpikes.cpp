#include "game/mundo01/bobbingSpikes.h"

#include <cmath>

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/classes/Collision.h"

namespace lumidor {

namespace {

// Box2D keeps bodies apart by a skin: about half a point at rest, and over a point while a
// rising spike pushes the hero up. A body the size of the picture would hold the hero just off
// the picture. Inset by two points, the body holds the hero inside the picture's edge, so
// standing on (or riding) a spike is a kill as it should be.
constexpr float kBodyInset = 2;
constexpr double kPhaseStep = 0.01;

}  // namespace

eng::Image& BobbingSpikes::add(eng::Engine& engine, eng::Group& group, const OverlapSpike& s) {
  eng::Image& spike = engine.display.newImage(group, "img/espinho.png", kW, kH);
  spike.setPosition(s.at.x, s.at.y);
  spike.myName = s.tag;
  engine.physics.addBody(spike,
                         eng::BodyDef{.box = eng::Vec2{kW - 2 * kBodyInset, kH - 2 * kBodyInset}});
  spikes_.push_back({eng::Ref<eng::Image>(spike), s.bob});
  return spike;
}

void BobbingSpikes::frame(Collision& collision, eng::DisplayObject* hero,
                          const std::shared_ptr<SceneRecord>& record) {
  for (const Placed& s : spikes_) collision.destroyPlayer(s.image.get(), hero, record);
  for (const Placed& s : spikes_) {
    eng::Image* spike = s.image.get();
    if (spike && s.bob)
      spike->setY(s.bob->centre + s.bob->reach * static_cast<float>(std::cos(s.bob->k * t_)));
  }
  t_ += kPhaseStep;
}

}  // namespace lumidor
