#pragma once

// The game's services, named in Game.h and built here. A file includes the headers of those
// it uses.

#include <memory>

#include "engine/system/Banner.h"
#include "game/Game.h"
#include "game/SceneFlow.h"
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
#include "game/desktop/settings/SettingsApplier.h"
#include "game/desktop/settings/SettingsMenu.h"
#include "game/desktop/timeAttack/WorldRun.h"

namespace lumidor {

/// The first steps of boot, before any service: the key table every key goes through, the
/// physics world (Wall builds its bodies as it is made), and the banner's page.
struct BootStart {
  explicit BootStart(eng::Engine& engine);
};

/// Boot's last step before the first scene: both saved tables exist from the first start on
/// (what they hold is not kept here).
struct SavedTablesMade {
  explicit SavedTablesMade(Score2& tables);
};

/// Built once when the Game is, in this order, and destroyed in the reverse one; each service
/// is handed the few it uses. The order keeps what can be seen of boot: the player's settings
/// at work before any window or sound, "serviceGoogleScore.json" made before "level.json",
/// the screen-edge bodies before any scene's. The registries and the services that do
/// nothing when built come first, so that every service is built after those it holds.
struct Game::Services {
  Services(eng::Engine& engine, const GameOptions& options,
           const std::shared_ptr<SceneRecord>& params);

  eng::Engine& engine;
  BootStart start{engine};
  SceneFlow flow{engine.scenes};
  timerManager timerStash{engine.timers};
  transitionManager tm{engine.tweens};
  Sound sound{*engine.audio};
  Score2 score2;
  Settings settings;
  SettingsApplier settingsApplier;
  SettingsMenu settingsMenu;
  DisplayInfo displayInfo;
  Controle controle{engine, displayInfo};
  Alert alert{engine, sound, timerStash, flow};
  ScoreGoogle scoreGoogle{engine, score2, displayInfo};
  Wall wall{engine, alert, sound, timerStash, score2, scoreGoogle, flow};
  Collision collision{engine, alert, sound};
  Runs runs;
  WorldRun worldRun{engine, runs, flow};
  SavedTablesMade tablesMade{score2};
};

}  // namespace lumidor
