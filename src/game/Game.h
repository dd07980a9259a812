#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/App.h"
#include "engine/scene/SceneEffect.h"
#include "game/SceneRecord.h"
#include "game/config.h"

namespace eng {
class Banner;
class Scene;
}  // namespace eng

namespace lumidor {

class Alert;
class Collision;
class Controle;
class DisplayInfo;
class Runs;
class SceneFlow;
class Score2;
class ScoreGoogle;
class Settings;
class SettingsApplier;
class SettingsMenu;
class Sound;
class Wall;
class WorldRun;
class timerManager;
class transitionManager;

class Game;
/// Builds one scene object; called by the scene manager at the change of scene.
using SceneMaker = std::function<std::unique_ptr<eng::Scene>(Game&)>;

struct GameOptions {
  /// --banners: banners are drawn even when the player's settings leave them off (every
  /// banner request is traced either way).
  bool banners = config::kBannersEnabled;
};

/// The game's context, handed by reference to every scene: the run's globals and its
/// services. Building it is the boot up to the first scene: every service exists from then on
/// and none is ever null. Nothing of the game is global; a test builds a fresh one.
class Game {
 public:
  Game(eng::Engine& engine, GameOptions options);
  explicit Game(eng::Engine& engine) : Game(engine, GameOptions{}) {}
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  eng::Engine& engine;
  const GameOptions options;

  // Globals set at boot.
  static constexpr float _W = config::kContentWidth;
  static constexpr float _H = config::kContentHeight;
  eng::Banner& ads;
  const std::string appID = config::kAdUnitId;
  const std::string provider = config::kAdProvider;
  /// The boot record; never replaced.
  const std::shared_ptr<SceneRecord> params;

 private:
  struct Services;  // GameServices.h: built once, in order
  std::unique_ptr<Services> services_;

 public:
  SceneFlow& flow;
  timerManager& timerStash;
  transitionManager& tm;
  Sound& sound;
  Score2& score2;
  Settings& settings;  ///< the player's choices ("settings.json")
  SettingsApplier& settingsApplier;
  SettingsMenu& settingsMenu;  ///< the settings screen (main menu, pause overlay)
  DisplayInfo& displayInfo;
  Controle& controle;
  Alert& alert;
  ScoreGoogle& scoreGoogle;
  Wall& wall;
  Collision& collision;
  Runs& runs;          ///< the player's recorded runs, best runs and ghosts
  WorldRun& worldRun;  ///< a whole-world run at work, if one is

  /// Levels whose file was refused, with the line that said why: a map shows them unavailable.
  std::map<std::string, std::string> refusedLevels;

  /// Change of scene with a record (shared: a level's record outlives it), or by name alone.
  /// The change happens at the end of the frame; asked twice in one frame, the last one wins.
  /// An unknown name is logged and nothing changes (returns false).
  bool gotoScene(const std::string& name, std::shared_ptr<SceneRecord> record,
                 eng::SceneEffect effect = eng::SceneEffect::None);
  bool gotoScene(const std::string& name);
  /// The record handed to the current scene (null when none). Read it in create().
  std::shared_ptr<SceneRecord> receivedRecord() const;

  /// Registers a scene by name ("mundo01.fase1"). Used by the scene registry and by tests.
  void registerScene(const std::string& name, SceneMaker make);

  void log(const std::string& text) { engine.log(text); }
};

/// Registers every scene and changes to "splash" with `params` (or, for tests and the
/// --scene flag, to `firstScene` by name alone), entering it at once.
void boot(Game& game, const std::string& firstScene = "splash");

}  // namespace lumidor
