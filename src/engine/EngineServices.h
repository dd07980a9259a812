#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Display.h"
#include "engine/input/Events.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "engine/system/Leaderboard.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "engine/system/Random.h"
#include "engine/system/Trace.h"
#include "engine/time/Clock.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"

namespace eng {

/// What an Engine offers, built once at start-up in this order and destroyed in the reverse
/// one: a service may hold those above it.
struct Engine::Services {
  explicit Services(const EngineOptions& options);

  /// A console line: stderr (stdout is kept for --help and --version, and a quiet engine
  /// keeps it off the console) and a "log" trace event {"text":...}.
  void log(const std::string& text);

  const bool quiet;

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
  /// Said once the trace is open: where the saved files went when no folder was named.
  std::vector<std::string> documentsNotices;
  Platform platform;
  Random random;
  std::unique_ptr<Audio> audio;  // made by the Engine, once the trace is open
  NativeAlert alert;
  Banner banner;
  Leaderboard leaderboard;
  InputRecorder recorder;
};

}  // namespace eng
