#pragma once

#include <memory>
#include <string>

#include "engine/scene/SceneEffect.h"
#include "game/SceneRecord.h"

namespace eng {
class SceneManager;
}  // namespace eng

namespace lumidor {

/// Changes of scene with the record that travels with them: the game's side of the engine's
/// scene manager. The record asked for is held until the incoming scene is built, which reads
/// it as its received record.
class SceneFlow {
 public:
  explicit SceneFlow(eng::SceneManager& scenes) : scenes_(scenes) {}

  /// The change happens at the end of the frame; asked twice in one frame, the last one wins.
  /// An unknown name is logged and nothing changes (returns false).
  bool gotoScene(const std::string& name, std::shared_ptr<SceneRecord> record,
                 eng::SceneEffect effect = eng::SceneEffect::None);
  bool gotoScene(const std::string& name) { return gotoScene(name, nullptr); }
  /// The record handed to the current scene (null when none).
  const std::shared_ptr<SceneRecord>& receivedRecord() const { return incoming_; }
  /// At the change of scene, just before the incoming scene is built: the pending record
  /// becomes the received one.
  void handOver() { incoming_ = std::move(pending_); }

 private:
  eng::SceneManager& scenes_;
  std::shared_ptr<SceneRecord> pending_;
  std::shared_ptr<SceneRecord> incoming_;
};

}  // namespace lumidor
