#include "game/classes/Collision.h"

#include "engine/App.h"
#include "engine/input/Events.h"
#include "game/classes/Alert.h"
#include "game/classes/Sound.h"
#include "game/config.h"

namespace lumidor {

namespace {

// Inclusive: ranges that only touch at an end meet.
bool meet(float aMin, float aMax, float bMin, float bMax) {
  return (aMin <= bMin && aMax >= bMin) || (aMin >= bMin && aMin <= bMax);
}

}  // namespace

bool Collision::start(const eng::DisplayObject* a, const eng::DisplayObject* b) {
  if (!a || !b || a->isRemoved() || b->isRemoved()) return false;
  // World boxes: under a scrolling camera the screen boxes move with the view.
  const eng::Bounds ba = a->parentBounds();
  const eng::Bounds bb = b->parentBounds();
  return meet(ba.xMin, ba.xMax, bb.xMin, bb.xMax) && meet(ba.yMin, ba.yMax, bb.yMin, bb.yMax);
}

void Collision::destroyPlayer(eng::DisplayObject* hazard, eng::DisplayObject* hero,
                              std::shared_ptr<SceneRecord> record) {
  if (!hero || hero->isRemoved()) return;
  // Inside a listener the removal waits for the listener's end: remember who was killed.
  if (auto dead = killed_.lock(); dead && dead.get() == hero) return;
  if (!start(hazard, hero) && !start(hero, hazard)) return;
  killed_ = hero->shared_from_this();
  removeAll(*hero);
  sound_.playCrush();
  alert_.show(std::move(record));
}

void Collision::removeAll(eng::DisplayObject& object) {
  object.setTouchListener(nullptr);
  engine_.events.removeAll();
  object.removeSelf();
}

}  // namespace lumidor
