#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "engine/scene/Stage.h"

namespace eng {

class Trace;
class Tweens;
class Input;
using LogFn = std::function<void(const std::string&)>;

/// What a scene module offers the scene manager.
class Scene {
 public:
  virtual ~Scene() = default;
  /// Builds the scene into `group`; `overlay` is its HUD layer above it. Both are removed,
  /// with every body in them, when the scene is left.
  virtual void create(Group& group, Group& overlay) = 0;
  /// Runs when the scene is left, before its groups go.
  virtual void clean() = 0;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

enum class SceneEffect { None, Fade };

/// Scenes by name ("mundo01.fase1"). A change is only stored when asked for and happens at
/// frame step 5: the outgoing scene's clean, removal of its group and overlay (and so of their
/// bodies), then the incoming factory and create. Once a change is asked for, the outgoing
/// scene's global listeners get no more events this frame.
class SceneManager {
 public:
  SceneManager(Stage& stage, Events& events, Input& input, Trace& trace, LogFn log);
  ~SceneManager();

  void registerScene(const std::string& name, SceneFactory factory);
  bool has(const std::string& name) const;
  /// Asks for a change. An unknown name is logged and nothing changes (returns false).
  /// `traceRecord` is what the trace shows as the record handed over (null: none).
  bool gotoScene(const std::string& name, SceneEffect effect = SceneEffect::None,
                 nlohmann::json traceRecord = nullptr);
  bool changePending() const { return pending_.has_value(); }
  /// Frame step 5.
  void applyPendingChange();

  const std::string& currentName() const { return currentName_; }
  Scene* current() const { return current_.get(); }
  std::uint64_t epoch() const { return epoch_; }
  /// Alpha of the fade-in cover (0 when none); the renderer draws it.
  float fadeAlpha() const { return fadeAlpha_; }
  void advanceFade(double ms);

 private:
  struct Pending {
    std::string name;
    SceneEffect effect;
  };
  Stage& stage_;
  Events& events_;
  Input& input_;
  Trace& trace_;
  LogFn log_;
  std::map<std::string, SceneFactory, std::less<>> factories_;
  std::unique_ptr<Scene> current_;
  std::string currentName_;
  std::optional<Pending> pending_;
  std::uint64_t epoch_ = 0;
  float fadeAlpha_ = 0;
};

}  // namespace eng
