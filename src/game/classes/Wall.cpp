/*
 * Builds two invisible edge bodies and handles the two ways a run ends. A defeat hands the record
 * to Alert; a retry bypasses Alert, silences and clears the lost run, then goes straight back into
 * the level.
 */
#include "game/classes/Wall.h"

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Stage.h"
#include "game/SceneFlow.h"
#include "game/SceneRecord.h"
#include "game/classes/Alert.h"
#include "game/classes/Score2.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "game/config.h"
#include "game/tables/ScoreList.h"

namespace lumidor {

Wall::Wall(eng::Engine& engine, Alert& alert, Sound& sound, timerManager& timerStash,
           Score2& tables, ScoreGoogle& scoreGoogle, SceneFlow& flow)
    : engine_(engine),
      alert_(alert),
      sound_(sound),
      timerStash_(timerStash),
      tables_(tables),
      scoreGoogle_(scoreGoogle),
      flow_(flow) {
  init();
}

// A second call would add another pair of bodies and point leftWall and bottomWall at the new
// pair, leaving the first in the persistent group.
void Wall::init() {
  eng::Engine& engine = engine_;
  eng::Group& edges = engine.stage.persistent();

  eng::Rect& wall = engine.display.newRect(edges, -5, 0, 1, config::kContentHeight);
  wall.myName = "leftWall";
  wall.setVisible(false);
  engine.physics.addBody(wall, eng::BodyDef{});
  leftWall = wall;

  // Ten points below the bottom edge: a hero standing on the edge is not inside it. It spans
  // far beyond the screen's width, since in several levels the hero can fall past x 475.
  eng::Rect& sensor = engine.display.newRect(edges, kSensorLeft, kSensorTop, kSensorWidth, 1);
  sensor.myName = "bottomWall";
  sensor.setVisible(false);
  eng::BodyDef def;
  // A sensor reports contact without holding anything up, so a falling hero passes through it.
  def.isSensor = true;
  engine.physics.addBody(sensor, def);
  bottomWall = sensor;
}

void Wall::collision(const std::string& /*sceneName*/, std::shared_ptr<SceneRecord> record) {
  engine_.log("colidiu");
  alert_.show(std::move(record));
}

void Wall::retry(std::shared_ptr<SceneRecord> record) {
  // Checked before anything is stopped, since actualPhase is dereferenced at the end.
  if (!record || !record->actualPhase) return;
  sound_.stopGear();
  sound_.stopCrush();
  sound_.stopTheme();
  // Cleared before the scene change, so the lost run's timers cannot fire in the restarted level.
  timerStash_.cancelAll();
  if (record->cancelTransitionManager) record->cancelTransitionManager->cancelAll();
  // A stored total of 0 is still submitted: the test asks whether a total exists.
  if (auto score = ScoreList::load(tables_).total()) {
    scoreGoogle_.submit(*score);
  }
  flow_.gotoScene(*record->actualPhase);
}

}  // namespace lumidor
