// Boot: the steps that start the game, in their order.

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Banner.h"
#include "engine/system/Platform.h"
#include "game/Game.h"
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
#include "game/desktop/keyBindings.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsMenu.h"
#include "game/desktop/settings/settingsApply.h"
#include "game/scenes.h"

namespace lumidor {

void boot(Game& game, const std::string& firstScene) {
  eng::Engine& engine = game.engine;

  // 1-2. No status bar on a desktop; touches are always multi-touch; the stage is the root.
  // 3. The content area and the banner service.
  game._W = 480;
  game._H = 320;
  game.ads.setTarget(config::kSocialPageUrl);

  // Keyboard, gamepad and replay keys all go through the game's one table (the player's keys
  // and when the on-screen buttons show come with the settings below).
  engine.input.setBindings(keyBindings());

  // 4. Physics runs before Wall builds its bodies.
  engine.physics.start();

  // 5. The service modules, in their load order.
  game.controle = std::make_unique<Controle>(game);
  game.displayInfo = std::make_unique<DisplayInfo>(game);
  game.wall = std::make_unique<Wall>(game);
  game.alert = std::make_unique<Alert>(game);
  game.score2 = std::make_unique<Score2>(engine.platform.documents(), &engine.trace,
                                         [&game](const std::string& line) { game.log(line); });
  game.sound = std::make_unique<Sound>(*engine.audio);
  // The player's settings go to work before any scene plays a sound or the window opens.
  game.settings = std::make_unique<Settings>(*game.score2,
                                             [&game](const std::string& line) { game.log(line); });
  game.settings->load();
  game.settingsMenu = std::make_unique<SettingsMenu>(game);
  applySettings(game);
  game.collision = std::make_unique<Collision>(game);
  game.scoreGoogle = std::make_unique<ScoreGoogle>(game);
  game.timerManagerModule = std::make_unique<timerManager>(engine.timers);
  game.timerStash = game.timerManagerModule.get();
  game.runs = std::make_unique<Runs>(game);

  // 6. Both saved tables exist from the first start on (the tables are not kept).
  game.score2->loadTable(kLevelFile);
  game.score2->loadServiceScore(kScoreFile);

  // 7-9.
  game.appID = config::kAdUnitId;
  game.provider = config::kAdProvider;
  game.params = std::make_shared<SceneRecord>();
  game.params->actualPhase = "mundo01.fase";
  game.tm = std::make_unique<transitionManager>(engine.tweens);

  // 10.
  registerScenes(game);
  if (firstScene == "splash")
    game.gotoScene("splash", game.params);
  else
    game.gotoScene(firstScene);
  // No scene runs yet, so the first one is entered now rather than at frame 1's change step:
  // the splash's 3000 ms then end exactly at frame 90.
  engine.scenes.applyPendingChange();
}

}  // namespace lumidor
