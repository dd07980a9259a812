/*
 * Keeps scene factories by name and changes scenes in two stages: gotoScene checks a request and
 * stores it in pending_, and applyPendingChange later takes it, tears the old scene down and
 * builds the new one. The epoch counter ties the stages together: events, timers and tweens are
 * cut off up to the outgoing epoch, then all three are given the next one. advanceFade stands
 * apart and only lowers the alpha that a fade change sets to 1.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/system/Trace.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"

namespace eng {

SceneManager::SceneManager(Stage& stage, Events& events, Timers& timers, Tweens& tweens,
                           Input& input, Trace& trace, LogFn log)
    : stage_(stage),
      events_(events),
      timers_(timers),
      tweens_(tweens),
      input_(input),
      trace_(trace),
      log_(std::move(log)) {}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
  // An empty factory is ignored; a name registered twice keeps the later factory.
  if (factory) factories_[name] = std::move(factory);
}

bool SceneManager::has(const std::string& name) const {
  return factories_.find(name) != factories_.end();
}

bool SceneManager::gotoScene(const std::string& name, SceneEffect effect) {
  return gotoScene(name, effect, nullptr);
}

bool SceneManager::gotoScene(const std::string& name, SceneEffect effect,
                             nlohmann::json traceRecord) {
  if (!has(name)) {
    if (log_) log_("unknown scene: " + name);
    return false;
  }
  if (cleaning_) return false;  // the scene being left cannot redirect the change under way
  pending_ = Pending{name, effect, std::make_unique<nlohmann::json>(std::move(traceRecord))};
  // From now on nothing of this frame reaches the outgoing scene's listeners.
  events_.muteThrough(epoch_);
  return true;
}

void SceneManager::applyPendingChange() {
  if (!pending_) return;
  // Taken out of pending_ first, so a request made inside create is stored afresh and waits for
  // the next call.
  Pending next = std::move(*pending_);
  pending_.reset();

  if (current_) {
    cleaning_ = true;
    {
      CallbackScope scope;
      current_->clean();
    }
    cleaning_ = false;
  }
  stage_.newSceneGroups();
  // The drops need the outgoing scene's epoch, so they must come before ++epoch_.
  timers_.dropThrough(epoch_);
  tweens_.dropThrough(epoch_);
  current_.reset();
  input_.unbindAll();
  ++epoch_;
  events_.setEpoch(epoch_);
  timers_.setEpoch(epoch_);
  tweens_.setEpoch(epoch_);
  events_.muteThrough(0);

  currentName_ = next.name;
  fadeAlpha_ = next.effect == SceneEffect::Fade ? 1.0f : 0.0f;
  trace_.event("scene", {{"name", next.name},
                         {"record", std::move(*next.record)},
                         {"effect", next.effect == SceneEffect::Fade ? nlohmann::json("fade")
                                                                     : nlohmann::json(nullptr)}});
  auto it = factories_.find(next.name);
  current_ = it->second();
  // After a null factory result the new name, epoch and empty groups stand without a scene, so the
  // next change skips clean.
  if (!current_) {
    if (log_) log_("scene " + next.name + " could not be built");
    return;
  }
  CallbackScope scope;
  current_->create(stage_.sceneGroup(), stage_.overlay());
}

void SceneManager::advanceFade(double ms) {
  // The negated test also turns away NaN. A 75 ms frame takes 75 / 300 = 0.25 off the alpha.
  if (fadeAlpha_ <= 0 || !(ms > 0)) return;
  fadeAlpha_ = std::max(0.0f, fadeAlpha_ - static_cast<float>(ms / kFadeMs));
}

}  // namespace eng
