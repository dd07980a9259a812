#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/display/Display.h"
#include "engine/input/Events.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Platform.h"
#include "engine/system/Trace.h"
#include "engine/time/Clock.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"

namespace eng {

struct Screenshot {
  std::uint64_t frame;
  std::filesystem::path file;
};

/// How a run is set up (the command line, or a test).
struct EngineOptions {
  bool headless = true;
  std::optional<std::uint64_t> frames;  ///< stop after this many frames
  std::filesystem::path dataDir;        ///< empty: SDL_GetPrefPath
  std::filesystem::path assetDir = LUMIDOR_ASSET_DIR;
  std::optional<std::filesystem::path> replay;
  std::optional<std::filesystem::path> trace;
  std::vector<Screenshot> screenshots;
  std::uint32_t seed = 1;
  bool silentAudio = true;  ///< headless default; a window tries the real device first
  bool debugBodies = false;
  int screenshotScale = 2;
};

/// Everything the platform offers, owned in one place. A test builds one with headless
/// options and a temp data folder; nothing is global.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  EngineOptions options;
  Trace trace;
  Clock clock;
  Timers timers{clock};
  Tweens tweens{clock};
  Events events;
  PhysicsWorld physics;
  Assets assets;
  Fonts fonts;
  Display display{assets, fonts};
  Stage stage;
  Input input{stage, events};
  SceneManager scenes;
  Platform platform;
  Random random;
  std::unique_ptr<Audio> audio;
  NativeAlert alert;
  Banner banner;
  Leaderboard leaderboard;

  /// A console line: stdout and a "log" trace event.
  void log(const std::string& text);

  /// One frame in the house order: input, clock (timers, then tweens), enterFrame listeners,
  /// physics (step, contacts, sync), change of scene, render (when a window or a screenshot
  /// is due).
  void runFrame();
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
  }
  std::uint64_t frame() const { return clock.frame(); }

  /// Loads a replay file; a malformed line logs "replay:LINE: ..." and returns false.
  bool loadReplay(const std::filesystem::path& file, std::string& error);

  /// The main loop: windowed at a fixed 30 Hz (catch-up capped), or headless as fast as
  /// possible; until quit or `frames`. Returns the exit status; traces {"event":"end"}.
  int run();

  /// Saves the current frame as a PNG now (renders offscreen if needed).
  bool screenshot(const std::filesystem::path& file);

 private:
  struct ReplayStep;
  void applyReplay();
  void pumpSdlEvents();
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Renderer> offscreen_;
  std::vector<ReplayStep>* replay_ = nullptr;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
