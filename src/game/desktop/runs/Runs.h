#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/input/InputRecorder.h"
#include "game/desktop/runs/runFile.h"
#include "game/desktop/runs/runsFolder.h"
#include "game/desktop/runs/worldRunFile.h"

namespace lumidor {

class SceneFlow;
class Settings;
class SettingsApplier;
struct SceneRecord;

/// The player's own runs. Every play of a level is recorded (its input of play, as the engine's
/// recorder saw it, with the pauses and what was done in them left out, and the hero's centre
/// on every frame of play) and kept in the documents
/// folder's "runs/": the last kKeepLast runs of any kind as "run-NNNNNN.replay" (oldest dropped
/// first), and a level's fastest win as "best-SCENE.replay". Files are saved atomically, and a
/// damaged one is moved aside with one line. Names are made here, never read from a file.
///
/// A best run can be watched: it plays in its level in the player's stead (only their back key
/// is heard, and it leaves), nothing it does is saved, and it ends on its own result screen. Its
/// input reaches the level's play controls only; one that tries more (a dialog, the pause
/// overlay), or no longer reaches its end, is marked stale. While a level with a best run is
/// played, its ghost follows that run (unless the settings turn it off).
class Runs {
 public:
  static constexpr const char* kFolder = RunsFolder::kName;
  static constexpr std::size_t kKeepLast = 20;
  /// How far past its recorded length a watched run may go before it counts as stale.
  static constexpr std::uint64_t kWatchGraceFrames = 30;
  static constexpr float kGhostAlpha = 0.5f;
  /// Pauses a kept run can leave out; past them it is kept as played.
  static constexpr std::size_t kMaxStills = 64;

  Runs(eng::Engine& engine, Settings& settings, SettingsApplier& applier, SceneFlow& flow);
  ~Runs();

  // ---- A level at work (the level skeleton calls these).
  /// Once the level is built: a watched run starts playing (with the "replay" badge in
  /// `overlay`), or a new recording begins and the best run's ghost joins the hero's group. A
  /// play that starts `partWay` is kept but races no ghost and never becomes the best run.
  void levelStarted(const std::string& scene, const std::shared_ptr<SceneRecord>& record,
                    eng::DisplayObject* hero, eng::Group& overlay, std::optional<int> sec,
                    bool partWay = false);
  /// Every frame of play (not while paused), before physics.
  void levelFrame(const eng::DisplayObject* hero);
  /// The goal was reached.
  void levelWon();
  /// The level's scene goes: the run is kept (or the watch ends).
  void levelEnded();
  /// The game is quitting (window closed, the exit question, --frames): the play at work is
  /// kept as a change of scene would keep it; a watch just stops (nothing of it is saved).
  void sessionEnded();

  // ---- Watching.
  /// Plays the best run of `scene`; false (with one line) when there is none to play.
  bool watch(const std::string& scene);
  bool watching() const { return watch_ != nullptr; }
  /// The level `scene` is being built for a watch (it must start as the run did).
  bool aboutToWatch(const std::string& scene) const;
  struct Watched {
    std::string scene;
    bool won = false;
    bool stale = false;
  };
  /// How the watched run that just ended went; read once, by the result screen.
  std::optional<Watched> takeWatched();
  /// The level scene played (or watched) last.
  const std::string& lastLevel() const { return lastLevel_; }
  /// The game speed (percent) that level was played at: the slowest of its frames of play, or
  /// a watched run's own.
  int lastSpeed() const { return lastSpeed_; }

  /// The time of the player's last win (frames of play) and the best it raced: the best run
  /// kept before it, when there was one (none for a play that started part way).
  struct LastWin {
    std::uint64_t time = 0;
    std::optional<std::uint64_t> best;
  };
  const std::optional<LastWin>& lastWin() const { return lastWin_; }
  /// The last play kept (a run file's text, "" before the first), and whether it was a win
  /// from the level's start.
  const std::string& lastRun() const { return lastRun_; }
  bool lastRunWon() const { return lastRunWon_; }

  // ---- Kept runs.
  /// The header of `scene`'s best run, when one is kept (a damaged one is moved aside).
  std::optional<RunInfo> best(const std::string& scene);
  /// "runs/best-SCENE.replay" for a level scene's name, or "" for a name that is not one.
  static std::string bestName(const std::string& scene);
  /// A name this game gives a kept run ("run-000042.replay", "best-mundo01.fase3.replay").
  static bool ownName(const std::string& file);
  /// "runs/best-world-WORLD.json" for a world's name ("mundo01"), or "" for a name that is not one.
  static std::string worldBestName(const std::string& world);
  /// The best whole-world run of `world`, when one is kept (a damaged one is moved aside).
  std::optional<WorldRecord> bestWorld(const std::string& world);
  /// Saves `record` as its world's best run, atomically.
  bool keepWorld(const WorldRecord& record);
  /// The ghost of the level at work, or null.
  eng::DisplayObject* ghost() const { return ghost_.get(); }
  /// Frames of play recorded so far in the level at work.
  std::uint64_t playFrames() const { return playFrames_; }
  /// The level at work's time of play: to its goal once reached, else every frame so far.
  std::uint64_t playTime() const { return wonAt_.value_or(playFrames_); }
  bool levelWasWon() const { return wonAt_.has_value(); }

 private:
  struct Watch;
  std::optional<RunFile> readRun(const std::string& name);
  /// Moves a damaged kept file aside, with one line saying why.
  void setAside(const std::string& name, const std::string& problem);
  /// What saves cut short by a crash left in the folder.
  void removeStaleTemps();
  bool save(const std::string& name, const std::string& text);
  void keep(const std::string& text);
  void startWatch(const std::shared_ptr<SceneRecord>& record, eng::Group& overlay);
  void endWatch();
  void afterFrame();
  /// `frame` (counted from base_) was a frame of play: a gap before it was a pause.
  void notePlayed(std::uint64_t frame);
  void leaveWatch();
  /// Marks the watched run stale (once, with one line saying `why`).
  void markStale(const std::string& why);
  /// Ends the watch on a result screen of its own: the run cannot end here.
  void giveUp();
  /// Whether a watched run's step may reach the game: play only (directions, jump, retry),
  /// while the level is at play. Anything else ends the watch with the run marked stale.
  bool allowStep(const eng::ReplayStep& step);
  bool playInput(const eng::ReplayStep& step);
  bool playControl(const eng::DisplayObject* obj) const;

  eng::Engine& engine_;
  RunsFolder folder_;
  Settings& settings_;
  SettingsApplier& applier_;
  SceneFlow& flow_;
  // The level at work.
  bool recording_ = false;
  std::string scene_;
  std::string lastLevel_;
  std::uint64_t base_ = 0;  // the engine frame the level began after
  std::size_t from_ = 0;    // first recorder entry of the level
  std::uint64_t playFrames_ = 0;
  int speed_ = 100;  // the slowest game speed of the play so far
  int lastSpeed_ = 100;
  std::optional<std::uint64_t> wonAt_;
  std::optional<LastWin> lastWin_;
  std::string lastRun_;
  bool lastRunWon_ = false;
  std::optional<int> sec_;
  bool partWay_ = false;
  std::optional<KeyMap> keys_;
  std::optional<PadMap> pad_;
  std::vector<eng::Vec2> path_;  // reserved once: recording a frame never allocates
  // The stretches the level stood paused: a kept run leaves them out, so that it plays back
  // as play alone (reserved once; a play paused more often than that keeps its pauses).
  std::vector<eng::InputRecorder::Still> still_;
  bool stillOverflowed_ = false;
  std::optional<std::uint64_t> lastPlayed_;  // the last frame of play, counted from base_
  // The best run's ghost while playing.
  std::vector<eng::Vec2> ghostPath_;
  eng::Ref<eng::DisplayObject> ghost_;
  // Watching.
  std::unique_ptr<Watch> watch_;
  std::unique_ptr<Watch> pending_;
  std::optional<Watched> watched_;
  std::vector<eng::DisplayObject*> touched_;  // scratch: what a watched run's touch would reach
};

}  // namespace lumidor
