#include "game/desktop/runs/Runs.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/display/Group.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/Replay.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/DocumentsFolder.h"
#include "engine/system/Leaderboard.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "engine/system/Random.h"
#include "engine/system/SafeFile.h"
#include "engine/system/Trace.h"
#include "game/SceneFlow.h"
#include "game/SceneRecord.h"
#include "game/config.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsApplier.h"

namespace lumidor {

namespace fs = std::filesystem;

namespace {

// The levels of both worlds keep best runs, and the player's own levels.
constexpr std::string_view kLevelPrefixes[] = {"mundo01.fase", "mundo02.fase", "mylevels."};
constexpr const char* kRunPrefix = "run-";
constexpr const char* kRunSuffix = ".replay";
constexpr int kRunDigits = 6;      // at least: past 999999 the numbers simply grow longer
constexpr int kRunDigitsMax = 19;  // the most a 64-bit count can need
constexpr const char* kWorldPrefix = "best-world-";
constexpr const char* kWorldSuffix = ".json";
constexpr std::size_t kWorldFileLimit = 64 * 1024;

std::string runName(std::uint64_t n) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s%0*llu%s", kRunPrefix, kRunDigits,
                static_cast<unsigned long long>(n), kRunSuffix);
  return buf;
}

// "run-000042.replay" -> 42, "run-1000000.replay" -> 1000000; anything else (a name this game
// would not have written, such as "run-0000042.replay") -> nothing.
std::optional<std::uint64_t> runNumber(const std::string& file) {
  const std::string prefix = kRunPrefix, suffix = kRunSuffix;
  if (file.size() < prefix.size() + kRunDigits + suffix.size() ||
      file.size() > prefix.size() + kRunDigitsMax + suffix.size())
    return std::nullopt;
  if (file.rfind(prefix, 0) != 0 ||
      file.compare(file.size() - suffix.size(), suffix.size(), suffix))
    return std::nullopt;
  std::uint64_t n = 0;
  const char* begin = file.data() + prefix.size();
  const char* end = file.data() + file.size() - suffix.size();
  if (*begin < '0' || *begin > '9') return std::nullopt;
  auto [p, ec] = std::from_chars(begin, end, n);
  if (ec != std::errc() || p != end || runName(n) != file) return std::nullopt;
  return n;
}

}  // namespace

struct Runs::Watch {
  RunFile run;
  std::string file;  // its name in runs/
  std::string text;  // as read, to mark it stale
  std::weak_ptr<SceneRecord> record;
  eng::Bindings playerKeys;  // the player's own table, to hear their back key
  bool won = false;
  bool leaving = false;
  bool refused = false;  // it tried more than play
};

Runs::Runs(eng::Engine& engine, Settings& settings, SettingsApplier& applier, SceneFlow& flow)
    : engine_(engine),
      folder_(engine.platform.documents(), [&engine](const std::string& s) { engine.log(s); }),
      settings_(settings),
      applier_(applier),
      flow_(flow) {
  path_.reserve(kMaxGhostFrames);
  still_.reserve(kMaxStills);
  touched_.reserve(16);
  // What a watch would let through is what a kept run keeps.
  engine_.recorder.setPlayTest([this](const eng::ReplayStep& step) { return playInput(step); });
  engine_.afterFrame = [this] { afterFrame(); };
  removeStaleTemps();
}

bool Runs::ownName(const std::string& file) {
  if (runNumber(file)) return true;
  if (file.rfind(kWorldPrefix, 0) == 0) {
    const std::string world = file.substr(
        std::string(kWorldPrefix).size(),
        file.size() - std::string(kWorldPrefix).size() - std::string(kWorldSuffix).size());
    return worldBestName(world) == file;
  }
  const std::string prefix = "best-", suffix = kRunSuffix;
  if (file.size() <= prefix.size() + suffix.size() || file.rfind(prefix, 0) != 0) return false;
  const std::string scene = file.substr(prefix.size(), file.size() - prefix.size() - suffix.size());
  return bestName(scene) == file;
}

void Runs::removeStaleTemps() {
  // Not while another game holds the folder: nothing of it is ours to clear then.
  folder_.removeStaleTemps(ownName);
}

Runs::~Runs() {
  engine_.afterFrame = nullptr;
  engine_.playerInputHeld = nullptr;
  engine_.runStepAllowed = nullptr;
  engine_.recorder.setPlayTest(nullptr);
}

std::string Runs::bestName(const std::string& scene) {
  const auto levelOf = [&scene](std::string_view prefix) {
    return scene.size() > prefix.size() && std::string_view(scene).starts_with(prefix);
  };
  if (scene.size() > 32 ||
      !std::any_of(std::begin(kLevelPrefixes), std::end(kLevelPrefixes), levelOf))
    return "";
  for (char c : scene) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
    if (!ok) return "";
  }
  return "best-" + scene + kRunSuffix;
}

// ---- Files ----------------------------------------------------------------------------------

std::optional<RunFile> Runs::readRun(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const eng::files::ReadResult read = folder_.read(name, eng::kReplayFileLimit);
  if (read.status == eng::files::ReadStatus::Missing) return std::nullopt;
  std::string problem;
  RunFile run;
  if (read.status != eng::files::ReadStatus::Read) {
    problem = read.why;
  } else if (!parseRun(read.text, run, problem)) {
    // the reason is in `problem`
  } else if (name.rfind("best-", 0) == 0 && bestName(run.info.scene) != name) {
    problem = "it is the run of another level";
  } else {
    return run;
  }
  setAside(name, problem);
  return std::nullopt;
}

void Runs::setAside(const std::string& name, const std::string& problem) {
  std::string why;
  const auto aside = folder_.moveAside(name, why);
  engine_.log("runs: " + name + " is damaged (" + problem + "); " +
              (aside ? "moved to " + *aside : "left as it is (" + why + ")"));
}

std::string Runs::worldBestName(const std::string& world) {
  if (world.empty() || world.size() > 16) return "";
  for (char c : world) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return "";
  }
  return kWorldPrefix + world + kWorldSuffix;
}

std::optional<WorldRecord> Runs::bestWorld(const std::string& world) {
  const std::string name = worldBestName(world);
  if (name.empty()) return std::nullopt;
  const eng::files::ReadResult read = folder_.read(name, kWorldFileLimit);
  if (read.status == eng::files::ReadStatus::Missing) return std::nullopt;
  std::string problem;
  WorldRecord record;
  if (read.status != eng::files::ReadStatus::Read) {
    problem = read.why;
  } else if (!parseWorldRecord(read.text, record, problem)) {
    // the reason is in `problem`
  } else if (record.world != world) {
    problem = "it is the run of another world";
  } else {
    return record;
  }
  setAside(name, problem);
  return std::nullopt;
}

bool Runs::keepWorld(const WorldRecord& record) {
  const std::string name = worldBestName(record.world);
  return !name.empty() && save(name, formatWorldRecord(record));
}

bool Runs::save(const std::string& name, const std::string& text) {
  if (!folder_.writable()) return false;
  std::string why;
  const bool ok = folder_.write(name, text, why);
  nlohmann::json fields = {{"file", std::string(kFolder) + "/" + name}, {"saved", ok}};
  if (folder_.inMemory()) fields["inMemory"] = true;
  engine_.trace.event("run", std::move(fields));
  return ok;
}

void Runs::keep(const std::string& text) {
  std::vector<std::uint64_t> kept;
  std::uint64_t last = 0;
  for (const RunsFolder::Entry& e : folder_.list()) {
    const auto n = runNumber(e.name);
    if (!n) continue;
    // A link or a FIFO at a run's name is not ours to replace: numbering goes past it.
    last = std::max(last, *n);
    if (e.regular) kept.push_back(*n);
  }
  std::sort(kept.begin(), kept.end());
  const std::uint64_t next = last + 1;
  if (!save(runName(next), text)) return;
  kept.push_back(next);
  // The oldest go first; a name this game made, never one read from a file.
  while (kept.size() > kKeepLast) {
    folder_.remove(runName(kept.front()));
    kept.erase(kept.begin());
  }
}

std::optional<RunInfo> Runs::best(const std::string& scene) {
  auto run = readRun(bestName(scene));
  if (!run) return std::nullopt;
  return run->info;
}

// ---- A level at work ------------------------------------------------------------------------

void Runs::levelStarted(const std::string& scene, const std::shared_ptr<SceneRecord>& record,
                        eng::DisplayObject* hero, eng::Group& overlay, std::optional<int> sec,
                        bool partWay) {
  lastLevel_ = scene;
  scene_ = scene;
  watched_.reset();
  engine_.stopRun();
  ghost_.reset();
  ghostPath_.clear();
  base_ = engine_.frame();
  playFrames_ = 0;
  speed_ = engine_.gameSpeed();
  wonAt_.reset();
  lastWin_.reset();
  lastRun_.clear();
  lastRunWon_ = false;
  sec_ = sec;
  partWay_ = partWay;
  path_.clear();
  still_.clear();
  stillOverflowed_ = false;
  lastPlayed_.reset();
  if (pending_ && pending_->run.info.scene == scene) {
    watch_ = std::move(pending_);
    recording_ = false;
    startWatch(record, overlay);
    return;
  }
  pending_.reset();
  // Every play starts from the run's seed, so that its replay meets the same dice.
  engine_.random.reseed(engine_.options.seed);
  // A --record of the whole session keeps everything; otherwise only this level is wanted.
  if (!engine_.options.record) engine_.recorder.clear();
  from_ = engine_.recorder.size();
  recording_ = true;
  // The keys the play starts with are what its inputs mean.
  keys_ = settings_.keys();
  pad_ = settings_.pad();

  if (partWay || !settings_.ghost() || !hero || !hero->parent()) return;
  auto run = readRun(bestName(scene));
  if (!run || run->ghost.empty()) return;
  ghostPath_ = std::move(run->ghost);
  eng::Group& layer = *hero->parent();
  eng::Image& ghost = engine_.display.newImage(layer, "img/pixel.png", 10, 10);
  layer.insert(ghost, layer.indexOf(*hero));  // behind the hero
  ghost.setAlpha(kGhostAlpha);
  ghost.setPosition(ghostPath_.front().x, ghostPath_.front().y);
  ghost_ = ghost;
}

void Runs::levelFrame(const eng::DisplayObject* hero) {
  if (recording_ && hero && path_.size() < path_.capacity())
    path_.push_back({hero->x(), hero->y()});
  if (recording_) notePlayed(engine_.frame() - base_);
  if (eng::DisplayObject* g = ghost_.get(); g && !ghostPath_.empty()) {
    // Past its end the ghost waits where the best run finished.
    const std::size_t i = std::min<std::size_t>(playFrames_, ghostPath_.size() - 1);
    g->setPosition(ghostPath_[i].x, ghostPath_[i].y);
  }
  speed_ = std::min(speed_, engine_.gameSpeed());
  ++playFrames_;
}

void Runs::notePlayed(std::uint64_t frame) {
  if (lastPlayed_ && frame > *lastPlayed_ + 1) {
    if (still_.size() < still_.capacity()) {
      still_.push_back({*lastPlayed_ + 1, frame - *lastPlayed_ - 1});
    } else {
      stillOverflowed_ = true;
    }
  }
  lastPlayed_ = frame;
}

void Runs::levelWon() {
  if (watch_) watch_->won = true;
  if (!wonAt_) wonAt_ = playFrames_;
}

void Runs::levelEnded() {
  ghost_.reset();
  if (watch_) {
    lastSpeed_ = watch_->run.info.speed;
    endWatch();
    return;
  }
  if (!recording_) return;
  lastSpeed_ = speed_;
  recording_ = false;
  const eng::InputRecorder& rec = engine_.recorder;
  if (rec.overflowed() || rec.lossy()) {
    engine_.log(std::string("runs: this run of ") + scene_ + " is not kept (" +
                (rec.overflowed() ? "longer than a recording holds" : "an input it cannot write") +
                ")");
    return;
  }
  RunInfo info;
  info.scene = scene_;
  info.win = wonAt_.has_value();
  std::string input;
  std::uint64_t still = 0;
  if (stillOverflowed_) {
    input = rec.write(from_, base_);
  } else {
    input = rec.writePlay(from_, base_, still_);
    for (const eng::InputRecorder::Still& s : still_) still += s.frames;
  }
  info.frames = engine_.frame() - base_ - still + kRunTailFrames;
  info.version = engine_.options.version;
  info.seed = engine_.options.seed;
  info.time = wonAt_.value_or(playFrames_);
  info.keys = keys_;
  info.pad = pad_;
  info.sec = sec_;
  info.speed = speed_;
  const std::string text = formatRun(info, input, path_.data(), path_.size());
  keep(text);
  lastRun_ = text;
  lastRunWon_ = info.win && !partWay_;
  if (!info.win) return;
  if (partWay_ || bestName(scene_).empty()) {
    // A level without a best run's name (a level file's) keeps its plays but no best one.
    lastWin_ = LastWin{info.time, std::nullopt};
    return;
  }
  const auto best = this->best(scene_);
  const bool beaten = best && !best->stale && best->win;
  lastWin_ = LastWin{info.time, beaten ? std::optional<std::uint64_t>(best->time) : std::nullopt};
  // Only a faster win replaces the best run (a stale one gives way to any win).
  if (!best || best->stale || !best->win || info.time < best->time) save(bestName(scene_), text);
}

void Runs::sessionEnded() {
  // Leaving a watch by quitting says nothing about whether the run still reaches its end.
  if (watch_) watch_->leaving = true;
  levelEnded();
}

// ---- Watching -------------------------------------------------------------------------------

bool Runs::watch(const std::string& scene) {
  const std::string name = bestName(scene);
  auto run = readRun(name);
  if (!run || !engine_.scenes.has(scene)) {
    engine_.log("runs: no best run of " + scene + " to watch");
    return false;
  }
  auto w = std::make_unique<Watch>();
  w->file = name;
  w->text = folder_.read(name, eng::kReplayFileLimit).text;
  const std::optional<int> sec = run->info.sec;
  w->run = std::move(*run);
  pending_ = std::move(w);
  if (sec) {
    // The sub-level's clock goes on from where it stood when the run began.
    auto record = std::make_shared<SceneRecord>();
    record->sec = *sec;
    flow_.gotoScene(scene, record);
  } else {
    flow_.gotoScene(scene);
  }
  return true;
}

bool Runs::aboutToWatch(const std::string& scene) const {
  return pending_ && pending_->run.info.scene == scene;
}

void Runs::startWatch(const std::shared_ptr<SceneRecord>& record, eng::Group& overlay) {
  Watch& w = *watch_;
  w.record = record;
  engine_.random.reseed(w.run.info.seed);
  settings_.hold();  // what the run changes in the settings is not kept
  // The run's keys meant what its player had them mean.
  engine_.input.setBindings(keyBindings(w.run.info.keys.value_or(Settings::defaultKeys()),
                                        w.run.info.pad.value_or(Settings::defaultPad())));
  w.playerKeys = keyBindings(settings_);
  engine_.playerInputHeld = [this](const std::string& input, eng::KeyPhase phase) {
    if (phase != eng::KeyPhase::Down || !watch_) return;
    for (const eng::Binding& b : watch_->playerKeys) {
      if (b.input == input && b.key == kBackKey) {
        leaveWatch();
        return;
      }
    }
    if (input == kBackKey) leaveWatch();
  };
  engine_.runStepAllowed = [this](const eng::ReplayStep& step) { return allowStep(step); };
  engine_.playRun(std::move(w.run.steps), base_);

  // The badge: nobody may take this for their own play.
  eng::Display& display = engine_.display;
  const float w2 = 34;
  eng::RoundedRect& badge =
      display.newRoundedRect(overlay, config::kContentWidth / 2 - w2, 4, 2 * w2, 18, 5);
  badge.paint.fill = eng::Color{200, 30, 60, 230};
  eng::Text& label = display.newText(overlay, "replay", 0, 5, 13, true);
  label.setX(config::kContentWidth / 2);
}

void Runs::leaveWatch() {
  if (!watch_ || watch_->leaving) return;
  watch_->leaving = true;
  // Back to the map of the watched level's world (or the page of the player's own levels).
  const std::string_view scene = watch_->run.info.scene;
  flow_.gotoScene(scene.starts_with(kLevelPrefixes[1])   ? "mapaFases2"
                  : scene.starts_with(kLevelPrefixes[2]) ? "myLevels"
                                                         : "mapaFases");
}

void Runs::markStale(const std::string& why) {
  Watch& w = *watch_;
  if (w.run.info.stale || w.text.empty()) return;
  w.run.info.stale = true;
  engine_.log("runs: the best run of " + w.run.info.scene + " (version " + w.run.info.version +
              ") " + why + "; marked stale");
  save(w.file, "# stale: yes\n" + w.text);
}

bool Runs::playControl(const eng::DisplayObject* obj) const {
  for (const char* name : {"left", "right", "jump"}) {
    if (obj && obj == engine_.input.control(name)) return true;
  }
  return false;
}

bool Runs::playInput(const eng::ReplayStep& step) {
  // Only while the level is at play: never into a dialog, the pause overlay or a frozen level.
  if (engine_.alert.isShown() || engine_.leaderboard.screenShown() || engine_.stage.modal.get() ||
      engine_.scenes.frozen())
    return false;
  switch (step.kind) {
    case eng::ReplayStep::Kind::Press:
    case eng::ReplayStep::Kind::Release:
      return playControl(engine_.input.control(step.name));
    case eng::ReplayStep::Kind::Key: {
      const eng::Binding* b = engine_.input.binding(step.name);
      if (!b) return false;
      if (b->key == kRetryKey) return b->control.empty();
      // A key holds its control only while that is there; otherwise it would steer the focus.
      return playControl(engine_.input.control(b->control));
    }
    case eng::ReplayStep::Kind::Touch:
      // Every object the touch would be offered to is a play control, or it reaches only the
      // level's own touch listener (which stops the hero).
      engine_.input.touchTargets(step.x, step.y, touched_);
      return std::all_of(touched_.begin(), touched_.end(),
                         [this](const eng::DisplayObject* o) { return playControl(o); });
  }
  return false;
}

bool Runs::allowStep(const eng::ReplayStep& step) {
  if (!watch_ || watch_->refused) return false;
  if (playInput(step)) return true;
  // What it tried (a dialog, a link, quitting, the settings) is not play: it cannot have been
  // recorded on this version's level, and it must not act in the player's stead.
  watch_->refused = true;
  std::string what;
  switch (step.kind) {
    case eng::ReplayStep::Kind::Press:
    case eng::ReplayStep::Kind::Release:
      what = "the control " + eng::files::quoted(step.name);
      break;
    case eng::ReplayStep::Kind::Key:
      what = "the key " + eng::files::quoted(step.name);
      break;
    case eng::ReplayStep::Kind::Touch:
      what = "a touch at " + std::to_string(static_cast<int>(step.x)) + " " +
             std::to_string(static_cast<int>(step.y));
      break;
  }
  markStale("gives more than play (" + what + " at frame " + std::to_string(step.frame) +
            "), which a watched run may not");
  giveUp();
  return false;
}

void Runs::endWatch() {
  engine_.stopRun();
  engine_.playerInputHeld = nullptr;
  engine_.runStepAllowed = nullptr;
  settings_.letGo();
  applier_.change();  // the player's keys, volumes and buttons again
  applier_.banner();
  Watch& w = *watch_;
  if (!w.leaving) {
    if (!w.won) markStale("no longer reaches its end here");
    watched_ = Watched{w.run.info.scene, w.won, w.run.info.stale};
  }
  watch_.reset();
}

void Runs::afterFrame() {
  if (!watch_ || watch_->won || watch_->leaving) return;
  const RunInfo& info = watch_->run.info;
  const std::uint64_t limit = std::max(info.frames, info.time + kRunTailFrames) + kWatchGraceFrames;
  // The run is over and its level is not: it cannot end here, and must not hang.
  if (engine_.frame() > base_ + limit) giveUp();
}

void Runs::giveUp() {
  // The change of scene ends the watch before this is asked again.
  auto record = watch_->record.lock();
  if (!record) return;
  record->status = "angry.png";
  record->blockBtnNext = true;
  flow_.gotoScene("reloadScene", record);
}

std::optional<Runs::Watched> Runs::takeWatched() {
  auto w = std::move(watched_);
  watched_.reset();
  return w;
}

}  // namespace lumidor
