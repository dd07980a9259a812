#pragma once

#include <memory>
#include <string>

#include "engine/display/Shapes.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class Alert;
class SceneFlow;
class Score2;
class ScoreGoogle;
class Sound;
class timerManager;
struct SceneRecord;

/// The screen-edge bodies every scene shares (made once at boot, in no scene), and the entry
/// point for a defeat.
class Wall {
 public:
  /// Builds the edge bodies (the physics world must be running).
  /// Builds the screen-edge bodies, once for the whole run.
  Wall(eng::Engine& engine, Alert& alert, Sound& sound, timerManager& timerStash, Score2& tables,
       ScoreGoogle& scoreGoogle, SceneFlow& flow);

  /// Builds the solid left wall "leftWall" and the fall sensor "bottomWall" (top at y 330).
  void init();
  /// Prints "colidiu" and starts the defeat sequence for `record`. `sceneName` is not used.
  void collision(const std::string& sceneName, std::shared_ptr<SceneRecord> record);

  /// The retry key in a level: the run is lost and the level in the record's actualPhase starts
  /// again at once, as the result screen's retry would after a defeat: the saw loop and the
  /// theme stop, the stash and the record's transitions are cleared, the stored score is
  /// submitted again. The caller marks the defeat first.
  void retry(std::shared_ptr<SceneRecord> record);

  eng::Ref<eng::Rect> leftWall;
  eng::Ref<eng::Rect> bottomWall;

  static constexpr float kSensorTop = 330;
  /// The sensor reaches every x a hero can get to, not only the screen's width.
  static constexpr float kSensorLeft = -1000, kSensorWidth = 5000;

 private:
  eng::Engine& engine_;
  Alert& alert_;
  Sound& sound_;
  timerManager& timerStash_;
  Score2& tables_;
  ScoreGoogle& scoreGoogle_;
  SceneFlow& flow_;
};

}  // namespace lumidor
