/*
 * Builds the game's context and routes its scene changes. Constructing a Game makes the boot
 * record, then the Services bundle, then binds the public references to that bundle's members, so
 * they stay valid just as long as services_ does. Requests for a scene go to flow, and a
 * registered maker runs inside a wrapper that hands over the waiting record before the scene is
 * built.
 */
#include "game/Game.h"

#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "game/GameServices.h"
#include "game/desktop/keyBindings.h"
#include "game/tables/ProgressGrid.h"
#include "game/tables/ScoreList.h"

namespace lumidor {

BootStart::BootStart(eng::Engine& engine) {
  // No status bar on a desktop, and touches are always multi-touch.
  engine.banner.setTarget(config::kSocialPageUrl);
  // The player's own keys and when the on-screen buttons show come with the settings.
  engine.input.setBindings(keyBindings());
  engine.physics.start();
}

SavedTablesMade::SavedTablesMade(Score2& tables) {
  ProgressGrid::load(tables);
  ScoreList::load(tables);
}

namespace {
// The returned function keeps a reference to the engine, so it must not outlive it.
Score2::LogFn logTo(eng::Engine& engine) {
  return [&engine](const std::string& line) { engine.log(line); };
}
}  // namespace

// Members are built in the order GameServices.h declares them, whatever this list shows: start to
// sound come before score2, and controle to collision between displayInfo and runs.
Game::Services::Services(eng::Engine& e, const GameOptions& options,
                         const std::shared_ptr<SceneRecord>& params)
    : engine(e),
      score2(e.platform.documents(), &e.trace, logTo(e)),
      settings(Settings::loaded(score2, logTo(e))),
      settingsApplier(e, settings, sound, options.banners),
      settingsMenu(e, settings, settingsApplier, sound),
      displayInfo(e, timerStash, sound, settingsMenu, flow, params),
      runs(e, settings, settingsApplier, flow) {}

namespace {
std::shared_ptr<SceneRecord> bootRecord() {
  auto record = std::make_shared<SceneRecord>();
  record->actualPhase = "mundo01.fase";
  return record;
}
}  // namespace

Game::Game(eng::Engine& e, GameOptions o)
    : engine(e),
      options(o),
      ads(e.banner),
      params(bootRecord()),
      services_(std::make_unique<Services>(e, options, params)),
      flow(services_->flow),
      timerStash(services_->timerStash),
      tm(services_->tm),
      sound(services_->sound),
      score2(services_->score2),
      settings(services_->settings),
      settingsApplier(services_->settingsApplier),
      settingsMenu(services_->settingsMenu),
      displayInfo(services_->displayInfo),
      controle(services_->controle),
      alert(services_->alert),
      scoreGoogle(services_->scoreGoogle),
      wall(services_->wall),
      collision(services_->collision),
      runs(services_->runs),
      worldRun(services_->worldRun) {}

// Defined here because destroying services_ needs Services as a complete type.
Game::~Game() = default;

bool Game::gotoScene(const std::string& name, std::shared_ptr<SceneRecord> record,
                     eng::SceneEffect effect) {
  return flow.gotoScene(name, std::move(record), effect);
}

bool Game::gotoScene(const std::string& name) { return flow.gotoScene(name); }

std::shared_ptr<SceneRecord> Game::receivedRecord() const { return flow.receivedRecord(); }

void Game::registerScene(const std::string& name, SceneMaker make) {
  engine.scenes.registerScene(name, [this, name, make = std::move(make)]() {
    // Must precede make(), whose scene reads receivedRecord(). A change asked by name alone hands
    // over null, which also clears the previous scene's record.
    flow.handOver();
    worldRun.entering(name);
    return make(*this);
  });
}

}  // namespace lumidor
