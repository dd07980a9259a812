#pragma once

#include <memory>
#include <optional>

#include "engine/display/Group.h"
#include "engine/time/Timers.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class SceneFlow;
class Sound;
class timerManager;
struct SceneRecord;

/// The defeat sequence and the debris burst.
class Alert {
 public:
  Alert(eng::Engine& engine, Sound& sound, timerManager& timerStash, SceneFlow& flow)
      : engine_(engine), sound_(sound), timerStash_(timerStash), flow_(flow) {}

  /// Stops the saw loop, pauses physics, and 500 ms later (a timer of the stash, so the pause
  /// overlay holds it) stops the crush sound, drops every global listener and changes to
  /// "reloadScene" with `record` as it is then. Asked again while a hand-over is pending, it
  /// schedules nothing more (the latest record is the one handed over).
  void show(std::shared_ptr<SceneRecord> record);
  /// A new group of 180 debris rectangles (not yet in any parent; insert it into the scene).
  std::shared_ptr<eng::Group> animationDie();

  static constexpr int kDebrisCount = 180;
  static constexpr double kHandOverMs = 500;
  bool handOverPending() const;

 private:
  eng::Engine& engine_;
  Sound& sound_;
  timerManager& timerStash_;
  SceneFlow& flow_;
  std::optional<eng::TimerId> handOver_;
  std::shared_ptr<SceneRecord> record_;
};

}  // namespace lumidor
