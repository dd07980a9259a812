#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/App.h"
#include "engine/scene/SceneEffect.h"
#include "game/SceneRecord.h"
#include "game/config.h"

namespace eng {
class Scene;
}  // namespace eng

namespace lumidor {

class Controle;
class DisplayInfo;
class Wall;
class Alert;
class Score2;
class Settings;
class SettingsMenu;
class Sound;
class Collision;
class ScoreGoogle;
class Runs;
class transitionManager;
class timerManager;

class Game;
/// Builds one scene object; called by the scene manager at the change of scene.
using SceneMaker = std::function<std::unique_ptr<eng::Scene>(Game&)>;

/// The game's context: the run's globals and service modules, built by boot and handed by
/// reference to every scene. Nothing of the game is global; a test builds a fresh one.
///
/// Services are reached as `game.sound->playTheme()`, `game.timerStash->add(...)`,
/// `game.tm->add(...)`. They exist from boot on; before boot every pointer is null.
class Game {
 public:
  explicit Game(eng::Engine& engine);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::Engine& engine;

  /// --banners: banners are drawn even when the player's settings leave them off (every
  /// banner request is traced either way); set before boot.
  bool banners = config::kBannersEnabled;

  // Globals set at boot.
  float _W = 480;
  float _H = 320;
  eng::Banner& ads;
  std::string appID;
  std::string provider;
  std::unique_ptr<transitionManager> tm;
  timerManager* timerStash = nullptr;   ///< bound to the timerManager module at boot
  std::shared_ptr<SceneRecord> params;  ///< the boot record; never replaced after boot

  // Service modules, in boot's load order.
  std::unique_ptr<Controle> controle;
  std::unique_ptr<DisplayInfo> displayInfo;
  std::unique_ptr<Wall> wall;
  std::unique_ptr<Alert> alert;
  std::unique_ptr<Score2> score2;
  std::unique_ptr<Settings> settings;  ///< the player's choices ("settings.json"), read at boot
  std::unique_ptr<SettingsMenu> settingsMenu;  ///< the settings screen (main menu, pause overlay)
  std::unique_ptr<Sound> sound;
  std::unique_ptr<Collision> collision;
  std::unique_ptr<ScoreGoogle> scoreGoogle;
  std::unique_ptr<timerManager> timerManagerModule;
  std::unique_ptr<Runs> runs;  ///< the player's recorded runs, best runs and ghosts

  /// Change of scene with a record (shared: a level's record outlives it), or by name alone.
  /// The change happens at the end of the frame; asked twice in one frame, the last one wins.
  /// An unknown name is logged and nothing changes (returns false).
  bool gotoScene(const std::string& name, std::shared_ptr<SceneRecord> record,
                 eng::SceneEffect effect = eng::SceneEffect::None);
  bool gotoScene(const std::string& name);
  /// The record handed to the current scene (null when none). Read it in create().
  std::shared_ptr<SceneRecord> receivedRecord() const { return incoming_; }

  /// Registers a scene by name ("mundo01.fase1"). Used by the scene registry and by tests.
  void registerScene(const std::string& name, SceneMaker make);

  void log(const std::string& text) { engine.log(text); }

 private:
  std::shared_ptr<SceneRecord> pending_;
  std::shared_ptr<SceneRecord> incoming_;
};

/// Runs the boot sequence: builds the services in order, makes sure the saved tables exist,
/// registers every scene and changes to "splash" with `params` (or, for tests and the
/// --scene flag, to `firstScene` by name alone).
void boot(Game& game, const std::string& firstScene = "splash");

}  // namespace lumidor
