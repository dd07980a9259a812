#include "engine/App.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "engine/EngineServices.h"
#include "engine/input/Replay.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "engine/system/SafeFile.h"

namespace eng {

namespace {

constexpr int kMaxCatchUp = 5;
constexpr std::uint64_t kHeadlessMinFrames = 900;  // 30 s of game time
constexpr std::uint64_t kHeadlessTailFrames = 90;  // 3 s after the replay's last event
constexpr const char* kNoDisplay = "no display to open a window on";

// The system's monotonic clock, which every process shares: a benchmark that started the game
// reads from the trace when its first frame was shown.
double monotonicMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

struct Engine::Impl {
  std::vector<ReplayStep> replay;
  std::size_t replayNext = 0;
  std::vector<ReplayStep> run;  // a recorded run being watched
  std::size_t runNext = 0;
  std::uint64_t runBase = 0;
  std::string replayError;
  CollisionSink sink;
  int status = 0;
  bool traceReported = false;  // the trace's failure was said already
  bool debugBodies = false;
  // Keys whose "down" went to an alert or the leaderboard screen: their "up" goes there too.
  std::set<std::string> swallowedKeys;
  SdlInput sdl;
  std::uint64_t sceneSeen = 0;  // the scene epoch the assets were last told of
};

Engine::Engine(EngineOptions opts)
    : options(std::move(opts)),
      services_(std::make_unique<Services>(options)),
      trace(services_->trace),
      clock(services_->clock),
      timers(services_->timers),
      tweens(services_->tweens),
      events(services_->events),
      physics(services_->physics),
      assets(services_->assets),
      fonts(services_->fonts),
      display(services_->display),
      stage(services_->stage),
      input(services_->input),
      scenes(services_->scenes),
      platform(services_->platform),
      random(services_->random),
      audio(services_->audio),
      alert(services_->alert),
      banner(services_->banner),
      leaderboard(services_->leaderboard),
      recorder(services_->recorder),
      impl_(std::make_unique<Impl>()) {
  impl_->debugBodies = options.debugBodies;
  banner.setTitle(options.bannerTitle);
  windowMode_ = options.window;
  if (options.gameSpeed) setGameSpeed(*options.gameSpeed);
  impl_->sink = [this](const CollisionEvent& e) { events.dispatchCollision(e); };
  trace.event("start", {{"seed", options.seed},
                        {"headless", options.headless},
                        {"version", options.version},
                        {"assets", options.assetDir.string()}});
  if (options.trace && !trace.open(*options.trace)) {
    log("trace: cannot write " + options.trace->string());
    impl_->status = 1;
    impl_->traceReported = true;
  }
  for (const std::string& line : services_->documentsNotices) log(line);
  if (!platform.documentsError().empty()) log(platform.documentsError());
  // A window's scene decodes its pictures beside the window's start (the splash is on screen
  // in the first frame all the same: see the window renderer).
  if (!options.headless) assets.setBackgroundDecoding(true);

  auto logFn = [this](const std::string& s) { log(s); };
  std::unique_ptr<AudioBackend> backend;
  if (!options.silentAudio) {
    // The device opens beside the first frames, never in their way.
    backend = makeAsyncBackend([](LogFn deviceLog) { return makeMixerBackend(deviceLog); }, logFn);
  }
  if (!backend) backend = makeSilentBackend();
  audio = std::make_unique<Audio>(std::move(backend), options.assetDir, trace, logFn);
  if (!options.keepEvents) {
    // What came before the trace file opened is in it now; from here on only the file gets it.
    trace.setKeepInMemory(false);
    trace.clear();
    audio->setKeepLog(false);
    audio->clearLog();
  }

  if (options.replay) loadReplay(*options.replay, impl_->replayError);
}

Engine::~Engine() = default;

void Engine::log(const std::string& text) { services_->log(text); }

std::uint64_t Engine::frame() const { return trace.frame(); }

const std::string& Engine::replayError() const { return impl_->replayError; }

bool Engine::keySwallowed(const std::string& name) const {
  return impl_->swallowedKeys.count(name) > 0;
}

bool Engine::debugBodies() const { return impl_->debugBodies; }
void Engine::setDebugBodies(bool on) { impl_->debugBodies = on; }

// ---------------------------------------------------------------------------------------------
// One frame

void Engine::runFrame() {
  const std::uint64_t f = clock.frame() + 1;
  trace.setFrame(f);
  applyReplay(f);
  applyRun(f);
  input.deliver();
  // A frozen (paused) scene: time stands, nothing of the scene moves or steps.
  const bool frozen = scenes.frozen();
  clock.advanceFrame(!frozen);
  timers.update();
  tweens.update();
  audio->poll();
  scenes.advanceFade(Clock::kFrameMs);
  events.dispatchEnterFrame(!frozen);
  if (!frozen) physics.frame(impl_->sink);
  scenes.applyPendingChange();
  if (scenes.epoch() != impl_->sceneSeen) {
    // A scene was entered (here, or by boot before the first frame): what was decoded ahead
    // for another one goes.
    impl_->sceneSeen = scenes.epoch();
    assets.sceneEntered();
  }
  renderStep(f);
  if (afterFrame) afterFrame();
}

void Engine::renderStep(std::uint64_t f) {
  const Renderer::Extras extras{impl_->debugBodies ? &physics : nullptr, scenes.fadeAlpha(),
                                &input};
  if (renderer_) renderer_->render(stage, extras);
  for (const Screenshot& shot : options.screenshots) {
    if (shot.frame == f && !screenshot(shot.file)) impl_->status = 1;
  }
}

bool Engine::screenshot(const std::filesystem::path& file) {
  if (!offscreen_) offscreen_ = Renderer::offscreen(assets, fonts, options.screenshotScale);
  if (!offscreen_) {
    log("screenshot: no offscreen renderer for " + file.string());
    return false;
  }
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const Renderer::Extras extras{impl_->debugBodies ? &physics : nullptr, scenes.fadeAlpha(),
                                &input};
  offscreen_->render(stage, extras);
  std::string why;
  if (!offscreen_->savePng(file, why)) {
    log("screenshot: cannot write " + files::quoted(file.string(), 200) + " (" + why + ")");
    return false;
  }
  trace.event("screenshot", {{"file", file.string()}});
  return true;
}

// ---------------------------------------------------------------------------------------------
// Replays

bool Engine::loadReplay(const std::filesystem::path& file, std::string& error) {
  impl_->replayNext = 0;
  return loadReplayFile(file, impl_->replay, error);
}

void Engine::replaceReplay(std::vector<ReplayStep> steps) {
  const std::uint64_t done = frame();
  impl_->replay = std::move(steps);
  impl_->replayNext = static_cast<std::size_t>(
      std::find_if(impl_->replay.begin(), impl_->replay.end(),
                   [done](const ReplayStep& s) { return s.frame > done; }) -
      impl_->replay.begin());
}

void Engine::applyReplay(std::uint64_t f) {
  auto& steps = impl_->replay;
  auto& next = impl_->replayNext;
  // The replay file is the player: held back, as they are, while a run is watched.
  while (next < steps.size() && steps[next].frame <= f) {
    const ReplayStep& s = steps[next++];
    switch (s.kind) {
      case ReplayStep::Kind::Press:
      case ReplayStep::Kind::Release:
        if (playerInputHeld) break;
        recorder.control(f, s.name, s.kind == ReplayStep::Kind::Press);
        if (s.kind == ReplayStep::Kind::Press) {
          input.pressControl(s.name);
        } else {
          input.releaseControl(s.name);
        }
        break;
      case ReplayStep::Kind::Touch:
        playerTouch(s.phase, s.x, s.y, s.id);
        break;
      case ReplayStep::Kind::Key:
        playerKey(s.name, s.keyPhase);
        break;
    }
  }
}

void Engine::applyRun(std::uint64_t f) {
  auto& steps = impl_->run;
  auto& next = impl_->runNext;
  while (next < steps.size() && steps[next].frame + impl_->runBase <= f) {
    const ReplayStep& s = steps[next++];
    if (runStepAllowed && !runStepAllowed(s)) continue;
    switch (s.kind) {
      case ReplayStep::Kind::Press:
        input.pressControl(s.name);
        break;
      case ReplayStep::Kind::Release:
        input.releaseControl(s.name);
        break;
      case ReplayStep::Kind::Touch:
        input.queueTouch(s.phase, s.x, s.y, s.id);
        break;
      case ReplayStep::Kind::Key:
        routeKey(s.name, s.keyPhase);
        break;
    }
  }
}

void Engine::playRun(std::vector<ReplayStep> steps, std::uint64_t base) {
  impl_->run = std::move(steps);
  impl_->runNext = 0;
  impl_->runBase = base;
}

void Engine::stopRun() {
  impl_->run.clear();
  impl_->runNext = 0;
}

bool Engine::runPlaying() const { return impl_->runNext < impl_->run.size(); }

void Engine::playerKey(const std::string& name, KeyPhase phase) {
  if (playerInputHeld) {
    playerInputHeld(name, phase);
    return;
  }
  routeKey(name, phase);
}

void Engine::windowFocusLost() {
  if (!impl_->replay.empty()) return;
  playerKey("focus_lost", KeyPhase::Down);
  playerKey("focus_lost", KeyPhase::Up);
}

void Engine::padLost() {
  if (!impl_->replay.empty()) return;
  playerKey("pad_lost", KeyPhase::Down);
  playerKey("pad_lost", KeyPhase::Up);
}

void Engine::setStickDeadZone(float fraction) { impl_->sdl.setStickDeadZone(fraction); }

float Engine::stickDeadZone() const { return impl_->sdl.stickDeadZone(); }

void Engine::rumble(float low, float high, int ms) {
  const int pads = impl_->sdl.rumble(low, high, ms);
  trace.event("rumble", {{"ms", ms}, {"pads", pads}});
}

SdlInput& Engine::sdlInput() { return impl_->sdl; }

void Engine::playerTouch(TouchPhase phase, float x, float y, int id) {
  if (playerInputHeld) return;
  recorder.touch(clock.frame() + 1, phase, x, y, id);
  input.queueTouch(phase, x, y, id);
}

bool Engine::writeRecording(const std::filesystem::path& file, const std::string& header,
                            std::string& why) const {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    why = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  out << header << recorder.write();
  if (recorder.overflowed()) out << "# truncated: the run was longer than a recording holds\n";
  out.flush();
  if (!out) {
    why = "write failed";
    return false;
  }
  return true;
}

std::uint64_t Engine::headlessFrameLimit() const {
  if (options.frames) return *options.frames;
  const std::uint64_t last = impl_->replay.empty() ? 0 : impl_->replay.back().frame;
  return std::max(kHeadlessMinFrames, last + kHeadlessTailFrames);
}

// ---------------------------------------------------------------------------------------------
// Keys

void Engine::routeKey(const std::string& name, KeyPhase phase) {
  recorder.key(clock.frame() + 1, name, phase);
  auto& swallowed = impl_->swallowedKeys;
  if (phase == KeyPhase::Up && swallowed.erase(name) > 0) return;
  const bool dialog = alert.isShown();
  if (!dialog && !leaderboard.screenShown()) {
    input.queueKey(name, phase);
    return;
  }
  // A dialog or the leaderboard screen owns the keys: nothing reaches the game meanwhile.
  // The back key answers the dialog's last button or closes the screen; the rest navigate
  // the focus among their buttons, which the press keys act on.
  if (phase != KeyPhase::Down) return;
  swallowed.insert(name);
  const Binding* b = input.binding(name);
  const std::string& key = b && !b->key.empty() ? b->key : name;
  if (key == "back") {
    if (dialog) {
      alert.choose(static_cast<int>(alert.buttons().size()) - 1);
    } else {
      leaderboard.closeScreen();
    }
    return;
  }
  if (!b) return;
  if (b->focusDx != 0 || b->focusDy != 0) input.moveFocus(b->focusDx, b->focusDy);
  if (b->pressesFocus) input.pressFocus();
}

// ---------------------------------------------------------------------------------------------
// The run

int Engine::run() {
  if (!impl_->replayError.empty()) {
    std::cerr << impl_->replayError << std::endl;
    trace.event("end", {{"status", 2}, {"error", impl_->replayError}});
    return 2;
  }
  if (options.headless) {
    const std::uint64_t limit = headlessFrameLimit();
    while (!platform.quitRequested() && frame() < limit) runFrame();
  } else {
    impl_->status = std::max(impl_->status, runWindowed());
  }
  for (const Screenshot& shot : options.screenshots) {
    if (shot.frame <= frame()) continue;
    log("screenshot: frame " + std::to_string(shot.frame) + " never came (the run ended at frame " +
        std::to_string(frame()) + "): " + shot.file.string() + " not written");
    impl_->status = 1;
  }
  if (beforeEnd) beforeEnd();
  trace.event("end", {{"status", impl_->status}, {"frames", frame()}});
  // A trace is asked for to be read: one that could not be written fails the run.
  if (!trace.writeError().empty() && !impl_->traceReported) {
    std::cerr << "trace: cannot write " << options.trace->string() << ": " << trace.writeError()
              << std::endl;
    impl_->status = 1;
  }
  return impl_->status;
}

void Engine::setGameSpeed(int percent) { gameSpeed_ = std::clamp(percent, kSlowestSpeed, 100); }

bool Engine::standInDriver(const std::string& driver, const char* asked) {
  return (driver == "offscreen" || driver == "dummy") && !(asked && driver == asked);
}

std::optional<std::string> Engine::windowUnavailable() {
  const bool owned = !SDL_WasInit(SDL_INIT_VIDEO);
  if (owned && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    return std::string("no display to open a window on: ") + SDL_GetError();
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  std::optional<std::string> why;
  if (standInDriver(driver ? driver : "", SDL_getenv("SDL_VIDEODRIVER"))) why = kNoDisplay;
  // A usable display stays connected for the window that follows: connecting again costs
  // tens of milliseconds of the cold start.
  if (owned && why) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return why;
}

int Engine::runWindowed() {
  if (auto why = windowUnavailable()) {
    std::cerr << options.appName << ": " << *why << std::endl;
    trace.event("log", {{"text", *why}});
    return 1;
  }
  renderer_ = Renderer::window(assets, fonts, windowMode_.width, windowMode_.height,
                               options.windowTitle.c_str());
  if (!renderer_) {
    log(std::string("video: cannot open a window: ") + SDL_GetError());
    return 1;
  }
  // The window starts SDL's video again, which may fall back to a stand-in this time.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (standInDriver(driver ? driver : "", SDL_getenv("SDL_VIDEODRIVER"))) {
    renderer_.reset();
    std::cerr << options.appName << ": " << kNoDisplay << " (use --headless)" << std::endl;
    trace.event("log", {{"text", kNoDisplay}});
    return 1;
  }
  if (!options.windowIcon.empty() && !renderer_->setIcon(options.assetDir / options.windowIcon)) {
    log("window icon: cannot load " + (options.assetDir / options.windowIcon).string() + ": " +
        SDL_GetError());
  }
  if (windowMode_.fullscreen) renderer_->setWindowMode(windowMode_);
  // A long session must not grow in memory; the trace file (if any) still gets everything.
  trace.setKeepInMemory(false);
  trace.clear();
  audio->setKeepLog(false);
  audio->clearLog();

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Real seconds a frame takes at the game speed asked now (it may change between frames).
  auto frameSeconds = [this] { return Clock::kFrameMs / 1000.0 * 100.0 / gameSpeed_; };
  Uint64 last = SDL_GetPerformanceCounter();
  double acc = frameSeconds();  // draw the first frame at once
  auto done = [this] {
    return platform.quitRequested() || (options.frames && frame() >= *options.frames);
  };
  bool shown = false;
  auto reportShown = [&] {
    if (shown || renderer_->framesDrawn() == 0) return false;
    shown = true;
    trace.event("shown", {{"frame", frame()}, {"monotonicMs", monotonicMs()}});
    return true;
  };
  while (!done()) {
    if (reportShown()) {
      // The first frame is on screen: now the slower devices (gamepads scan the system) and
      // the font search, unless a scene needed text already.
      fonts.startSearch();
      impl_->sdl.open(*this);
    }
    impl_->sdl.pump(*this, *renderer_);
    watchWindow();
    const Uint64 now = SDL_GetPerformanceCounter();
    acc += static_cast<double>(now - last) / freq;
    last = now;
    const double frameSec = frameSeconds();
    int ran = 0;
    while (acc >= frameSec && ran < kMaxCatchUp && !done()) {
      runFrame();
      acc -= frameSec;
      ++ran;
    }
    if (acc >= frameSec) acc = 0;  // a stall: drop the time instead of racing to catch up
    if (ran == 0) {
      const double waitMs = (frameSec - acc) * 1000.0;
      SDL_Delay(static_cast<Uint32>(std::max(1.0, waitMs - 1.0)));
    }
  }
  // A run as short as one frame ends before the loop comes round to say it was shown.
  reportShown();
  return 0;
}

}  // namespace eng
