#include "engine/App.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace eng {

namespace {

constexpr int kWindowW = 960;
constexpr int kWindowH = 640;
constexpr int kMaxCatchUp = 5;
constexpr std::uint64_t kHeadlessMinFrames = 900;  // 30 s of game time
constexpr std::uint64_t kHeadlessTailFrames = 90;  // 3 s after the replay's last event
constexpr float kStickDeadzone = 0.35f * 32767.0f;

// Input sources that can hold a named control down, so two keys on one control (Left and A)
// release it only when both are up.
constexpr int kPadButtonSource = 1000;
constexpr int kPadAxisSource = 2000;

bool parseFloat(const std::string& s, float& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

template <class T>
bool parseUnsigned(const std::string& s, T& out) {
  if (s.empty() || s[0] == '+' || s[0] == '-') return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parsePhase(const std::string& s, TouchPhase& out) {
  static constexpr std::pair<const char*, TouchPhase> kPhases[] = {
      {"began", TouchPhase::Began},
      {"moved", TouchPhase::Moved},
      {"ended", TouchPhase::Ended},
      {"cancelled", TouchPhase::Cancelled}};
  for (const auto& [name, phase] : kPhases) {
    if (s == name) {
      out = phase;
      return true;
    }
  }
  return false;
}

}  // namespace

/// One scripted input, expanded from a replay line (a tap is two steps).
struct Engine::ReplayStep {
  enum class Kind { Press, Release, Touch, Key } kind;
  std::uint64_t frame;
  std::string name;
  TouchPhase phase = TouchPhase::Began;
  float x = 0, y = 0;
  int id = 1;
  KeyPhase keyPhase = KeyPhase::Down;
};

struct Engine::Impl {
  std::vector<ReplayStep> replay;
  std::size_t replayNext = 0;
  std::string replayError;
  CollisionSink sink;
  int status = 0;
  bool debugBodies = false;
  // Keys whose "down" went to an alert or the leaderboard screen: their "up" goes there too.
  std::set<std::string> swallowedKeys;
  // Held named controls by source (scancode, pad button, stick direction).
  std::map<int, std::string> held;
  struct Finger {
    int id;
    Vec2 at;  // where it last was, so a cancel lands there
  };
  std::map<SDL_FingerID, Finger> fingers;
  int nextFingerId = 2;  // 1 is the mouse
  bool mouseDown = false;
  Vec2 mouseAt;
  std::vector<SDL_GameController*> pads;
  int stickX = 0, stickY = 0;
  bool sdlInput = false;
};

Engine::Engine(EngineOptions opts)
    : options(std::move(opts)),
      assets(options.assetDir, [this](const std::string& s) { log(s); }),
      fonts([this](const std::string& s) { log(s); }),
      scenes(stage, events, input, trace, [this](const std::string& s) { log(s); }),
      platform(options.dataDir, trace, options.headless, [this](const std::string& s) { log(s); }),
      random(options.seed),
      alert(display, stage, trace),
      banner(display, stage.system(), platform, trace),
      leaderboard(display, stage, platform, trace, [this](const std::string& s) { log(s); }),
      impl_(std::make_unique<Impl>()) {
  impl_->debugBodies = options.debugBodies;
  impl_->sink = [this](const CollisionEvent& e) { events.dispatchCollision(e); };
  trace.event(
      "start",
      {{"seed", options.seed}, {"headless", options.headless}, {"version", LUMIDOR_VERSION}});
  if (options.trace && !trace.open(*options.trace)) {
    log("trace: cannot write " + options.trace->string());
  }
  if (!platform.documentsError().empty()) log(platform.documentsError());

  auto logFn = [this](const std::string& s) { log(s); };
  std::unique_ptr<AudioBackend> backend;
  if (!options.silentAudio) {
    backend = makeMixerBackend(logFn);
    if (!backend) log("audio: no device, playing silently");
  }
  if (!backend) backend = makeSilentBackend();
  audio = std::make_unique<Audio>(std::move(backend), options.assetDir, trace, logFn);

  if (options.replay) loadReplay(*options.replay, impl_->replayError);
}

Engine::~Engine() {
  for (SDL_GameController* pad : impl_->pads) SDL_GameControllerClose(pad);
  impl_->pads.clear();
  if (impl_->sdlInput) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Engine::log(const std::string& text) {
  std::cout << text << std::endl;
  trace.event("log", {{"text", text}});
}

const std::string& Engine::replayError() const { return impl_->replayError; }

bool Engine::debugBodies() const { return impl_->debugBodies; }
void Engine::setDebugBodies(bool on) { impl_->debugBodies = on; }

// ---------------------------------------------------------------------------------------------
// One frame

void Engine::runFrame() {
  const std::uint64_t f = clock.frame() + 1;
  trace.setFrame(f);
  applyReplay(f);
  input.deliver();
  clock.advanceFrame();
  timers.update();
  tweens.update();
  scenes.advanceFade(Clock::kFrameMs);
  events.dispatchEnterFrame();
  physics.frame(impl_->sink);
  scenes.applyPendingChange();
  renderStep(f);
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
  if (!offscreen_->savePng(file)) {
    log("screenshot: cannot write " + file.string());
    return false;
  }
  trace.event("screenshot", {{"file", file.string()}});
  return true;
}

// ---------------------------------------------------------------------------------------------
// Replays

bool Engine::loadReplay(const std::filesystem::path& file, std::string& error) {
  impl_->replay.clear();
  impl_->replayNext = 0;
  std::ifstream in(file);
  if (!in) {
    error = "replay: cannot open " + file.string();
    return false;
  }
  std::vector<ReplayStep> steps;
  std::uint64_t lastFrame = 0;
  std::string text;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    error = "replay:" + std::to_string(lineNo) + ": " + why;
    return false;
  };
  while (std::getline(in, text)) {
    ++lineNo;
    if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
    std::istringstream words(text);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;

    ReplayStep step{};
    if (!parseUnsigned(w[0], step.frame))
      return fail("expected a frame number, got '" + w[0] + "'");
    if (step.frame == 0) return fail("frames count from 1");
    if (step.frame < lastFrame) {
      return fail("frame " + w[0] + " comes after frame " + std::to_string(lastFrame));
    }
    lastFrame = step.frame;
    if (w.size() < 2) return fail("missing action after the frame");
    const std::string& action = w[1];
    const std::size_t args = w.size() - 2;

    if (action == "press" || action == "release") {
      if (args != 1) return fail(action + " takes one control name");
      step.kind = action == "press" ? ReplayStep::Kind::Press : ReplayStep::Kind::Release;
      step.name = w[2];
      steps.push_back(step);
    } else if (action == "touch") {
      if (args != 3 && args != 4) return fail("touch takes a phase, x, y and an optional id");
      step.kind = ReplayStep::Kind::Touch;
      if (!parsePhase(w[2], step.phase)) {
        return fail("bad touch phase '" + w[2] + "' (began, moved, ended or cancelled)");
      }
      if (!parseFloat(w[3], step.x)) return fail("bad x '" + w[3] + "'");
      if (!parseFloat(w[4], step.y)) return fail("bad y '" + w[4] + "'");
      if (args == 4 && (!parseUnsigned(w[5], step.id) || step.id < 1)) {
        return fail("bad touch id '" + w[5] + "' (a whole number from 1)");
      }
      steps.push_back(step);
    } else if (action == "tap") {
      if (args != 2) return fail("tap takes x and y");
      step.kind = ReplayStep::Kind::Touch;
      if (!parseFloat(w[2], step.x)) return fail("bad x '" + w[2] + "'");
      if (!parseFloat(w[3], step.y)) return fail("bad y '" + w[3] + "'");
      step.phase = TouchPhase::Began;
      steps.push_back(step);
      step.phase = TouchPhase::Ended;
      step.frame += 1;
      steps.push_back(step);
    } else if (action == "key") {
      if (args != 1 && args != 2) return fail("key takes a name and an optional down or up");
      step.kind = ReplayStep::Kind::Key;
      step.name = w[2];
      if (args == 1) {
        step.keyPhase = KeyPhase::Down;
        steps.push_back(step);
        step.keyPhase = KeyPhase::Up;
        steps.push_back(step);
      } else if (w[3] == "down" || w[3] == "up") {
        step.keyPhase = w[3] == "down" ? KeyPhase::Down : KeyPhase::Up;
        steps.push_back(step);
      } else {
        return fail("key phase must be down or up, got '" + w[3] + "'");
      }
    } else {
      return fail("unknown action '" + action + "' (press, release, touch, tap or key)");
    }
  }
  // A tap's end lands on the next frame: keep every frame's steps in the order written.
  std::stable_sort(steps.begin(), steps.end(),
                   [](const ReplayStep& a, const ReplayStep& b) { return a.frame < b.frame; });
  impl_->replay = std::move(steps);
  error.clear();
  return true;
}

void Engine::applyReplay(std::uint64_t f) {
  auto& steps = impl_->replay;
  auto& next = impl_->replayNext;
  while (next < steps.size() && steps[next].frame <= f) {
    const ReplayStep& s = steps[next++];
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

std::uint64_t Engine::headlessFrameLimit() const {
  if (options.frames) return *options.frames;
  const std::uint64_t last = impl_->replay.empty() ? 0 : impl_->replay.back().frame;
  return std::max(kHeadlessMinFrames, last + kHeadlessTailFrames);
}

// ---------------------------------------------------------------------------------------------
// Keys

void Engine::routeKey(const std::string& name, KeyPhase phase) {
  auto& swallowed = impl_->swallowedKeys;
  if (phase == KeyPhase::Up && swallowed.erase(name) > 0) return;
  if (alert.isShown()) {
    // A native dialog owns the keyboard: nothing reaches the game while it is up.
    if (phase == KeyPhase::Down) {
      swallowed.insert(name);
      const int last = static_cast<int>(alert.buttons().size()) - 1;
      if (name == "enter") alert.choose(0);
      if (name == "back") alert.choose(last);
    }
    return;
  }
  if (name == "back" && leaderboard.screenShown()) {
    if (phase == KeyPhase::Down) {
      swallowed.insert(name);
      leaderboard.closeScreen();
    }
    return;
  }
  if (name == "enter") {
    if (phase == KeyPhase::Down) input.pressFocus();
    return;
  }
  input.queueKey(name, phase);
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
  trace.event("end", {{"status", impl_->status}, {"frames", frame()}});
  return impl_->status;
}

int Engine::runWindowed() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    impl_->sdlInput = true;
  } else {
    log(std::string("gamepad: unavailable: ") + SDL_GetError());
  }
  renderer_ = Renderer::window(assets, fonts, kWindowW, kWindowH, "Lumidor");
  if (!renderer_) {
    log(std::string("video: cannot open a window: ") + SDL_GetError());
    return 1;
  }
  // A long session must not grow in memory; the trace file (if any) still gets everything.
  trace.setKeepInMemory(false);
  trace.clear();
  audio->setKeepLog(false);
  audio->clearLog();

  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const double frameSec = Clock::kFrameMs / 1000.0;
  Uint64 last = SDL_GetPerformanceCounter();
  double acc = frameSec;  // draw the first frame at once
  auto done = [this] {
    return platform.quitRequested() || (options.frames && frame() >= *options.frames);
  };
  while (!done()) {
    pumpSdlEvents();
    const Uint64 now = SDL_GetPerformanceCounter();
    acc += static_cast<double>(now - last) / freq;
    last = now;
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
  return 0;
}

// ---------------------------------------------------------------------------------------------
// SDL events (windowed runs only)

namespace {

struct Held {
  std::map<int, std::string>& held;
  Input& input;
  void press(int source, const std::string& control) {
    if (held.count(source)) return;
    const bool already =
        std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.second == control; });
    held.emplace(source, control);
    if (!already) input.pressControl(control);
  }
  void release(int source) {
    auto it = held.find(source);
    if (it == held.end()) return;
    const std::string control = it->second;
    held.erase(it);
    const bool still =
        std::any_of(held.begin(), held.end(), [&](const auto& h) { return h.second == control; });
    if (!still) input.releaseControl(control);
  }
  void releaseFrom(int firstSource, int lastSource) {
    for (auto it = held.lower_bound(firstSource); it != held.end() && it->first <= lastSource;) {
      const int source = it->first;
      ++it;
      release(source);
    }
  }
};

}  // namespace

void Engine::pumpSdlEvents() {
  Held held{impl_->held, input};
  const bool focusNav = !input.hasControl("left") && !input.hasControl("right");

  // A direction or action from any device: the named control when the scene bound it (or the
  // source already holds it), else focus navigation.
  auto act = [&](int source, const char* control, bool down, bool repeat, int dx, int dy,
                 bool pressesFocus) {
    if (input.hasControl(control) || impl_->held.count(source)) {
      if (repeat) return;
      if (down) {
        held.press(source, control);
      } else {
        held.release(source);
      }
      return;
    }
    if (!down) return;
    if ((dx != 0 || dy != 0) && focusNav) input.moveFocus(dx, dy);
    if (pressesFocus && !repeat) input.pressFocus();
  };
  auto toContent = [this](float px, float py) { return renderer_->toContent(px, py); };

  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        platform.quit();
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Nothing stays held while the player is elsewhere.
          while (!impl_->held.empty()) held.release(impl_->held.begin()->first);
          if (impl_->mouseDown) {
            input.queueTouch(TouchPhase::Cancelled, impl_->mouseAt.x, impl_->mouseAt.y, 1);
            impl_->mouseDown = false;
          }
          for (const auto& [sdlId, finger] : impl_->fingers) {
            input.queueTouch(TouchPhase::Cancelled, finger.at.x, finger.at.y, finger.id);
          }
          impl_->fingers.clear();
        }
        break;

      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
      case SDL_MOUSEMOTION: {
        if (!renderer_) break;
        if ((e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which) == SDL_TOUCH_MOUSEID) {
          break;  // SDL's copy of a finger: the finger events carry it
        }
        if (e.type == SDL_MOUSEMOTION) {
          if (!impl_->mouseDown) break;
          const Vec2 p = toContent(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
          impl_->mouseAt = p;
          input.queueTouch(TouchPhase::Moved, p.x, p.y, 1);
          break;
        }
        if (e.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 p = toContent(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        impl_->mouseAt = p;
        if (e.type == SDL_MOUSEBUTTONDOWN && !impl_->mouseDown) {
          impl_->mouseDown = true;
          input.queueTouch(TouchPhase::Began, p.x, p.y, 1);
        } else if (e.type == SDL_MOUSEBUTTONUP && impl_->mouseDown) {
          impl_->mouseDown = false;
          input.queueTouch(TouchPhase::Ended, p.x, p.y, 1);
        }
        break;
      }

      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (!renderer_) break;
        int w = kWindowW, h = kWindowH;
        if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) {
          SDL_GetWindowSize(win, &w, &h);
        }
        const Vec2 p =
            toContent(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
        auto it = impl_->fingers.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
          if (it != impl_->fingers.end()) break;
          const int id = impl_->nextFingerId++;
          impl_->fingers.emplace(e.tfinger.fingerId, Impl::Finger{id, p});
          input.queueTouch(TouchPhase::Began, p.x, p.y, id);
        } else if (it != impl_->fingers.end()) {
          const bool up = e.type == SDL_FINGERUP;
          it->second.at = p;
          input.queueTouch(up ? TouchPhase::Ended : TouchPhase::Moved, p.x, p.y, it->second.id);
          if (up) impl_->fingers.erase(it);
        }
        break;
      }

      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        const bool down = e.type == SDL_KEYDOWN;
        const bool repeat = e.key.repeat != 0;
        const SDL_Scancode sc = e.key.keysym.scancode;
        const int source = static_cast<int>(sc);
        const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (sc == SDL_SCANCODE_F11 ||
            ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && alt)) {
          if (down && !repeat && renderer_) renderer_->toggleFullscreen();
          break;
        }
        if (sc == SDL_SCANCODE_F3) {
          if (down && !repeat) impl_->debugBodies = !impl_->debugBodies;
          break;
        }
        switch (sc) {
          case SDL_SCANCODE_ESCAPE:
          case SDL_SCANCODE_BACKSPACE:
          case SDL_SCANCODE_AC_BACK:
            if (!repeat) routeKey("back", down ? KeyPhase::Down : KeyPhase::Up);
            break;
          case SDL_SCANCODE_RETURN:
          case SDL_SCANCODE_KP_ENTER:
            if (!repeat) routeKey("enter", down ? KeyPhase::Down : KeyPhase::Up);
            break;
          case SDL_SCANCODE_LEFT:
            act(source, "left", down, repeat, -1, 0, false);
            break;
          case SDL_SCANCODE_A:
            act(source, "left", down, repeat, 0, 0, false);
            break;
          case SDL_SCANCODE_RIGHT:
            act(source, "right", down, repeat, 1, 0, false);
            break;
          case SDL_SCANCODE_D:
            act(source, "right", down, repeat, 0, 0, false);
            break;
          case SDL_SCANCODE_UP:
            act(source, "jump", down, repeat, 0, -1, false);
            break;
          case SDL_SCANCODE_W:
            act(source, "jump", down, repeat, 0, 0, false);
            break;
          case SDL_SCANCODE_SPACE:
            act(source, "jump", down, repeat, 0, 0, true);
            break;
          case SDL_SCANCODE_DOWN:
            if (down && focusNav) input.moveFocus(0, 1);
            break;
          default:
            break;
        }
        break;
      }

      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          impl_->pads.push_back(pad);
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(impl_->pads.begin(), impl_->pads.end(), pad);
        if (it != impl_->pads.end()) {
          SDL_GameControllerClose(*it);
          impl_->pads.erase(it);
        }
        held.releaseFrom(kPadButtonSource, kPadAxisSource + 100);
        impl_->stickX = impl_->stickY = 0;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        const int source = kPadButtonSource + e.cbutton.button;
        switch (e.cbutton.button) {
          case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            act(source, "left", down, false, -1, 0, false);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            act(source, "right", down, false, 1, 0, false);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_UP:
            if (down && focusNav) input.moveFocus(0, -1);
            break;
          case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            if (down && focusNav) input.moveFocus(0, 1);
            break;
          case SDL_CONTROLLER_BUTTON_A:
            if (alert.isShown() || impl_->swallowedKeys.count("enter")) {
              routeKey("enter", down ? KeyPhase::Down : KeyPhase::Up);
            } else {
              act(source, "jump", down, false, 0, 0, true);
            }
            break;
          case SDL_CONTROLLER_BUTTON_B:
          case SDL_CONTROLLER_BUTTON_START:
          case SDL_CONTROLLER_BUTTON_BACK:
            routeKey("back", down ? KeyPhase::Down : KeyPhase::Up);
            break;
          default:
            break;
        }
        break;
      }
      case SDL_CONTROLLERAXISMOTION: {
        const bool horizontal = e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX;
        if (!horizontal && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) break;
        const float v = e.caxis.value;
        const int dir = v <= -kStickDeadzone ? -1 : (v >= kStickDeadzone ? 1 : 0);
        int& state = horizontal ? impl_->stickX : impl_->stickY;
        if (dir == state) break;
        if (horizontal) {
          // Leaving a direction releases it; entering one presses it (or moves the focus once).
          if (state != 0) {
            act(kPadAxisSource + (state < 0 ? 0 : 1), state < 0 ? "left" : "right", false, false, 0,
                0, false);
          }
          if (dir != 0) {
            act(kPadAxisSource + (dir < 0 ? 0 : 1), dir < 0 ? "left" : "right", true, false, dir, 0,
                false);
          }
        } else if (dir != 0 && focusNav) {
          input.moveFocus(0, dir);
        }
        state = dir;
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace eng
