#include "game/Game.h"

#include <nlohmann/json.hpp>

#include "engine/scene/SceneManager.h"
#include "game/classes/Alert.h"
#include "game/classes/Collision.h"
#include "game/classes/Controle.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/Wall.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsMenu.h"

namespace lumidor {

Game::Game(eng::Engine& e) : engine(e), ads(e.banner) {}

Game::~Game() = default;

bool Game::gotoScene(const std::string& name, std::shared_ptr<SceneRecord> record,
                     eng::SceneEffect effect) {
  nlohmann::json shown = record ? record->toJson() : nlohmann::json(nullptr);
  if (!engine.scenes.gotoScene(name, effect, std::move(shown))) return false;
  pending_ = std::move(record);
  return true;
}

bool Game::gotoScene(const std::string& name) { return gotoScene(name, nullptr); }

void Game::registerScene(const std::string& name, SceneMaker make) {
  engine.scenes.registerScene(name, [this, make = std::move(make)]() {
    // The factory runs at the change of scene, just before create: hand the record over.
    incoming_ = std::move(pending_);
    pending_.reset();
    return make(*this);
  });
}

}  // namespace lumidor
