/*
 * Plays out a defeat and builds the debris burst. show() freezes the physics at once and leaves
 * the change of scene to a one-shot stash timer, with record_ and handOver_ carrying the state
 * between the two. animationDie() touches none of that state.
 */
#include "game/classes/Alert.h"

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/display/Shapes.h"
#include "engine/input/Events.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/system/Random.h"
#include "game/SceneFlow.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/config.h"

namespace lumidor {

bool Alert::handOverPending() const {
  // A paused timer is still pending; a cancelled stash (a menu's entry) ends the wait.
  return handOver_ && engine_.timers.isActive(*handOver_);
}

void Alert::show(std::shared_ptr<SceneRecord> record) {
  sound_.stopGear();
  engine_.physics.pause();
  // Replaced before the pending check: a second call 200 ms after the first swaps the record, yet
  // the change still comes 500 ms after the first.
  record_ = std::move(record);
  // Two deadly contacts in one step ask twice: the result screen is entered once.
  if (handOverPending()) return;
  handOver_ = timerStash_.add(
      kHandOverMs,
      [this] {
        // Cleared first, so a later defeat can schedule its own hand-over.
        handOver_.reset();
        std::shared_ptr<SceneRecord> record = std::move(record_);
        sound_.stopCrush();
        engine_.events.removeAll();
        flow_.gotoScene("reloadScene", std::move(record));
      },
      1);
}

std::shared_ptr<eng::Group> Alert::animationDie() {
  eng::Engine& engine = engine_;
  auto group = std::make_shared<eng::Group>();
  const int spanX = static_cast<int>(config::kContentWidth) + 100;
  const int spanY = static_cast<int>(config::kContentHeight) + 100;
  for (int i = 0; i < kDebrisCount; ++i) {
    const float w = static_cast<float>(engine.random.upTo(10));
    const float h = static_cast<float>(engine.random.upTo(10));
    const float cx = static_cast<float>(engine.random.upTo(spanX));
    const float cy = static_cast<float>(engine.random.upTo(spanY));
    // Shifted by half its size so that the piece is centred on cx, cy.
    eng::Rect& piece = engine.display.newRect(*group, cx - w / 2, cy - h / 2, w, h);
    piece.paint.fill = {200, 10, 100, 255};
    piece.setRotation(static_cast<float>(engine.random.upTo(360)));
    // A draw of 60 gives 60 / 150 + 0.5 = 0.9.
    const float scale = static_cast<float>(engine.random.upTo(120)) / 150.0f + 0.5f;
    piece.setScale(scale, scale);
  }
  return group;
}

}  // namespace lumidor
