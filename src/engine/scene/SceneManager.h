#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneEffect.h"
#include "engine/scene/Stage.h"

namespace eng {

class Trace;
class Input;
class Timers;
class Tweens;
using LogFn = std::function<void(const std::string&)>;

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

/// Scenes by name ("mundo01.fase1"). A change is only stored when asked for and happens at
/// frame step 5, in this order: the outgoing scene's clean; removal of its group and overlay
/// (and so of their bodies); the timers and tweens the outgoing scene started are dropped;
/// the outgoing Scene object goes; Input::unbindAll; a new epoch; the "scene" trace event;
/// the incoming factory and create. clean and create run inside a CallbackScope.
///
/// From the moment a change is asked for until it is made, the outgoing scene's global
/// listeners get no events (Events epochs) and its group and overlay take no touches. Nothing
/// a scene started outlives it, so no callback of it ever runs on freed memory.
class SceneManager {
 public:
  SceneManager(Stage& stage, Events& events, Timers& timers, Tweens& tweens, Input& input,
               Trace& trace, LogFn log);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  void registerScene(const std::string& name, SceneFactory factory);
  bool has(const std::string& name) const;
  /// Asks for a change; a second request before the change replaces the first. An unknown
  /// name logs "unknown scene: NAME" and changes nothing (returns false). `traceRecord` is
  /// what the trace shows as the record handed over (null: none). A request made from inside
  /// the outgoing clean is ignored; one made from inside create happens at the next step 5.
  bool gotoScene(const std::string& name, SceneEffect effect = SceneEffect::None);
  bool gotoScene(const std::string& name, SceneEffect effect, nlohmann::json traceRecord);
  bool changePending() const { return pending_.has_value(); }
  /// Frame step 5.
  void applyPendingChange();

  const std::string& currentName() const { return currentName_; }
  Scene* current() const { return current_.get(); }
  std::uint64_t epoch() const { return epoch_; }

  /// Freezes the current scene (a pause): from the next frame step on, virtual time stands
  /// still (timers and tweens wait), its enterFrame listeners are not called and physics does
  /// not step; input, touches and keys still reach it. Thawing resumes exactly where it stood.
  /// A change of scene ends the freeze.
  void freeze(bool on) { frozenEpoch_ = on ? epoch_ : 0; }
  bool frozen() const { return frozenEpoch_ != 0 && frozenEpoch_ == epoch_; }

  /// Length of the fade-in after a "fade" change.
  static constexpr double kFadeMs = 300;
  /// Alpha of the fade-in cover (0 when none): 1 right after a "fade" change, falling to 0
  /// over kFadeMs. The renderer draws it; it takes no touches and changes nothing in the scene.
  float fadeAlpha() const { return fadeAlpha_; }
  /// Called once per frame with the frame's length in ms.
  void advanceFade(double ms);

 private:
  struct Pending {
    std::string name;
    SceneEffect effect = SceneEffect::None;
    std::unique_ptr<nlohmann::json> record;  // never null
  };
  Stage& stage_;
  Events& events_;
  Timers& timers_;
  Tweens& tweens_;
  Input& input_;
  Trace& trace_;
  LogFn log_;
  std::map<std::string, SceneFactory, std::less<>> factories_;
  std::unique_ptr<Scene> current_;
  std::string currentName_;
  std::optional<Pending> pending_;
  std::uint64_t epoch_ = 0;
  float fadeAlpha_ = 0;
  bool cleaning_ = false;
  std::uint64_t frozenEpoch_ = 0;
};

}  // namespace eng
