#include "game/classes/Wall.h"

#include <nlohmann/json.hpp>

#include "engine/display/Display.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Stage.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Alert.h"
#include "game/classes/Score2.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"

namespace lumidor {

Wall::Wall(Game& game) : game_(game) { init(); }

void Wall::init() {
  eng::Engine& engine = game_.engine;
  eng::Group& edges = engine.stage.persistent();

  eng::Rect& wall = engine.display.newRect(edges, -5, 0, 1, game_._H);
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
  def.isSensor = true;
  engine.physics.addBody(sensor, def);
  bottomWall = sensor;
}

void Wall::collision(const std::string& /*sceneName*/, std::shared_ptr<SceneRecord> record) {
  game_.log("colidiu");
  game_.alert->show(std::move(record));
}

void Wall::retry(std::shared_ptr<SceneRecord> record) {
  if (!record || !record->actualPhase) return;
  game_.sound->stopGear();
  game_.sound->stopCrush();
  game_.sound->stopTheme();
  game_.timerStash->cancelAll();
  if (record->cancelTransitionManager) record->cancelTransitionManager->cancelAll();
  if (auto score = Score2::scoreOf(game_.score2->loadServiceScore(kScoreFile))) {
    game_.scoreGoogle->submit(*score);
  }
  game_.gotoScene(*record->actualPhase);
}

}  // namespace lumidor
