#pragma once

#include <memory>
#include <optional>

#include "engine/App.h"
#include "engine/display/Image.h"
#include "engine/display/Text.h"
#include "engine/scene/Scene.h"
#include "game/desktop/runs/Runs.h"

namespace lumidor {

class Game;
struct SceneRecord;

/// The result screen after every level: a happy or angry face, the score counted up, the
/// victory or game-over sound, and menu / retry / next (next blocked after a defeat). A record
/// naming a sub-level shows nothing and hands over to it 200 ms later.
class reloadScene : public eng::Scene {
 public:
  explicit reloadScene(Game& game) : game_(game) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

  // Layout (centres, content points).
  static constexpr float kFaceY = 92;
  static constexpr float kButtonY = 207;
  static constexpr float kButtonGap = 70;
  static constexpr float kButtonScale = 0.7f;
  static constexpr float kScoreTop = 236;
  static constexpr float kBadgeLeft = 4, kBadgePad = 6;   ///< the "replay" badge after a watch
  static constexpr float kNoteRight = 6, kNoteSize = 11;  ///< the game speed's note
  static constexpr float kTimesTop = 258, kTimesSize = 12, kTimesGap = 100;  ///< after a win
  static constexpr int kCountUpRuns = 10;
  static constexpr double kHandOverMs = 200;

  // What tests look at (null while not built).
  eng::Ref<eng::Image> face, menuButton, retryButton, nextButton;
  eng::Ref<eng::Image> watchButton;  ///< when the level has a best run to watch
  eng::Ref<eng::Text> scoreText;
  eng::Ref<eng::Text> replayBadge;  ///< after a watched run
  eng::Ref<eng::Text> speedNote;    ///< after a play slowed by the game speed assist
  /// After a win: this run's time, the best it raced and the difference (when there was one).
  eng::Ref<eng::Text> runTime, bestTime, timeDifference;
  /// The watched run this screen ends, if it ends one.
  const std::optional<Runs::Watched>& watched() const { return watched_; }

 private:
  void showResult(eng::Group& group);
  void addReplayBadge(eng::Group& group);
  void addSpeedNote(eng::Group& group, int speed);
  void addTimes(eng::Group& group, const Runs::LastWin& win);
  Game& game_;
  std::shared_ptr<SceneRecord> record_;
  eng::ListenerId backListener_ = 0;
  eng::ListenerId retryListener_ = 0;
  std::optional<Runs::Watched> watched_;
};

}  // namespace lumidor
