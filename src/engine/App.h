#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/WindowMode.h"

namespace eng {

// The services are only named here: a file includes the headers of those it uses.
class Assets;
class Audio;
class Banner;
class Clock;
class Display;
class Events;
class Fonts;
class Input;
class InputRecorder;
class Leaderboard;
class NativeAlert;
class PhysicsWorld;
class Platform;
class Random;
class Renderer;
class SdlInput;
class SceneManager;
class Stage;
class Timers;
class Trace;
class Tweens;
struct ReplayStep;
enum class KeyPhase;
enum class TouchPhase;

struct Screenshot {
  std::uint64_t frame;
  std::filesystem::path file;
};

/// How a run is set up (the command line, or a test).
struct EngineOptions {
  bool headless = true;
  /// Stop after this many frames. Headless without it: until quit, or 3 s of game time after
  /// the replay's last event (at least 30 s), so a headless run always ends.
  std::optional<std::uint64_t> frames;
  std::filesystem::path dataDir;  ///< empty: Platform::defaultDocumentsDir(appName)
  std::filesystem::path assetDir = LUMIDOR_ASSET_DIR;
  // Who the game is: the engine holds no game names of its own.
  std::string appName = "game";      ///< the saved files' folder's name
  std::string windowTitle = "game";  ///< the window's title
  std::string version = "0";         ///< traced at the start of a run
  std::string bannerTitle;           ///< the house banner's text
  /// A picture under assetDir given to every window as its icon ("": none).
  std::string windowIcon;
  std::optional<std::filesystem::path> replay;  ///< loaded by the constructor; see replayError()
  std::optional<std::filesystem::path> trace;
  /// Every input of the run written there as a replay when the run ends (see writeRecording).
  std::optional<std::filesystem::path> record;
  std::vector<Screenshot> screenshots;  ///< taken at the end of that frame (counted from 1)
  std::uint32_t seed = 1;
  bool silentAudio = true;  ///< headless default; a window tries the real device first
  /// Keep every trace event and sound call in memory as well (tests read them there). Off, a
  /// run stays flat however long it plays; the trace file, when one is named, still gets all.
  bool keepEvents = false;
  bool debugBodies = false;
  /// Log lines go to the trace only: for an engine run inside another one, whose own console
  /// says what matters.
  bool quiet = false;
  int screenshotScale = 2;
  /// The window a windowed run opens with, until the game sets its own (setWindowMode).
  WindowMode window;
  /// Asked on the command line (--fullscreen, --window WxH): these win over the game's saved
  /// choice for this run.
  std::optional<bool> fullscreen;
  std::optional<std::pair<int, int>> windowSize;
  /// Asked on the command line (--game-speed): the pace of a windowed run in percent of real
  /// time, for this run; see Engine::setGameSpeed.
  std::optional<int> gameSpeed;
};

/// Everything the platform offers, owned in one place (built once at start-up, see
/// EngineServices.h) and reached through the references below. A test builds one with headless
/// options and a temp data folder; nothing is global. The game (and its scenes) must be
/// destroyed before the Engine.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  EngineOptions options;

 private:
  struct Services;
  // Built first: the references below are bound to its members.
  std::unique_ptr<Services> services_;

 public:
  Trace& trace;
  Clock& clock;
  Timers& timers;
  Tweens& tweens;
  Events& events;
  PhysicsWorld& physics;
  Assets& assets;
  Fonts& fonts;
  Display& display;
  Stage& stage;
  Input& input;
  SceneManager& scenes;
  Platform& platform;
  Random& random;
  /// Silent when options.silentAudio or when no device opens ("audio: no device, playing
  /// silently" is logged once).
  std::unique_ptr<Audio>& audio;
  NativeAlert& alert;
  Banner& banner;
  Leaderboard& leaderboard;
  /// Every input the game receives, by any device or a replay, with its frame.
  InputRecorder& recorder;

  /// A console line: stderr (stdout is kept for --help and --version) and a "log" trace
  /// event {"text":...}.
  void log(const std::string& text);

  /// One frame in the house order: replay events due, input, clock (timers, then tweens, then
  /// the fade), enterFrame listeners, physics (step, contacts, sync), change of scene, render
  /// (when a window exists or a screenshot is due). Frames count from 1. While the scene is
  /// frozen (SceneManager::freeze) its time stands, its enterFrame listeners wait and physics
  /// does not step.
  void runFrame();
  void runFrames(int n) {
    for (int i = 0; i < n; ++i) runFrame();
  }
  /// The number of the frame being run (from its input step on), or of the last one run; 0
  /// before the first frame.
  std::uint64_t frame() const;

  /// Loads a replay file (replacing any loaded before). A malformed line gives
  /// "replay:LINE: why" in `error` and returns false; nothing of the file is kept then.
  bool loadReplay(const std::filesystem::path& file, std::string& error);
  /// The error of the replay named in the options ("" when none or when it loaded).
  const std::string& replayError() const;
  /// Plays `steps` (in frame order) as the replay from the next frame on; steps of frames
  /// already run are skipped. A tool that forks a run to try other inputs from a point uses it.
  void replaceReplay(std::vector<ReplayStep> steps);

  /// Sends a key by its input name (see Binding), from the keyboard, a gamepad or a replay
  /// alike. While an alert or the leaderboard screen is shown it owns the keys: the back key
  /// picks the alert's last button or closes the screen, bound focus keys move the focus among
  /// their buttons and press keys press the focused one (the matching key-ups are swallowed
  /// too); otherwise the key is queued for the input step.
  void routeKey(const std::string& name, KeyPhase phase);
  /// The player's own input (keyboard, gamepad, mouse, fingers, and the --replay file, which
  /// stands for them): to the game through routeKey and the touch queue, or, while
  /// `playerInputHeld` is set, keys to it and touches nowhere.
  void playerKey(const std::string& name, KeyPhase phase);
  void playerTouch(TouchPhase phase, float x, float y, int id);
  /// The player's window lost the focus: "focus_lost" goes to the game as a key (a level
  /// pauses), unless a --replay plays the player's part, whose input needs no window.
  void windowFocusLost();
  /// A gamepad in use was unplugged: "pad_lost" goes to the game as a key (a level pauses),
  /// unless a --replay plays the player's part.
  void padLost();
  /// How far a pad's stick must lean before it counts (see SdlInput::setStickDeadZone).
  void setStickDeadZone(float fraction);
  float stickDeadZone() const;
  /// A short shake of the player's pads (motor strengths 0..1), traced as {"event":"rumble"}
  /// with the pads that shook (none headless, or on pads without motors).
  void rumble(float low, float high, int ms);
  /// The window's keyboard, mouse and pads. A windowed run opens and pumps it; a test may open
  /// and pump it headless, with a virtual pad.
  SdlInput& sdlInput();
  /// Called at the very end of every frame, paused or not (the game's own run bookkeeping).
  std::function<void()> afterFrame;
  /// Set while a recorded run plays in the player's stead (watching it): only this hears them.
  std::function<void(const std::string& input, KeyPhase phase)> playerInputHeld;
  /// Called once when the loop stops, however the run ends, before {"event":"end"}: what the
  /// game keeps of the play is saved here.
  std::function<void()> beforeEnd;

  /// Plays `steps` as input from the next frame on, their frame 1 being the frame after
  /// `base` (replacing a run already playing; the --replay file goes on beside it).
  void playRun(std::vector<ReplayStep> steps, std::uint64_t base);
  void stopRun();
  bool runPlaying() const;
  /// Asked before each step of the run being watched is given to the game; false drops it
  /// (the game decides what a recorded run may do in the player's stead).
  std::function<bool(const ReplayStep&)> runStepAllowed;

  /// Writes the whole recording to `file`: the `header` lines (comments), then one line per
  /// input. False with the reason in `why`.
  bool writeRecording(const std::filesystem::path& file, const std::string& header,
                      std::string& why) const;

  /// True while the key-up of `name` is owed to an alert or the leaderboard screen.
  bool keySwallowed(const std::string& name) const;

  /// The pace of a windowed run in percent of real time (kSlowestSpeed to 100): at 50 the
  /// frames come half as often. Only the pacing changes: every frame still advances the clock,
  /// the timers and physics by one 30th of a second, so the play, its trace and its recording
  /// are those of full speed frame for frame. A headless run is never paced. Not traced.
  void setGameSpeed(int percent);
  int gameSpeed() const { return gameSpeed_; }
  static constexpr int kSlowestSpeed = 10;

  /// The main loop: windowed at a fixed 30 Hz (slower at a game speed under 100) (at most 5
  /// catch-up frames per pass, so a stall never spirals), or headless as fast as possible; until
  /// quit or `frames`. Returns the exit status (2: bad replay, 1: no window or a screenshot
  /// failed); traces {"event":"end"}.
  int run();

  /// Why no window can be opened here (no display, or only SDL's invisible stand-ins, which a
  /// player would never see), or nothing when one can. SDL_VIDEODRIVER naming a stand-in on
  /// purpose is honoured.
  static std::optional<std::string> windowUnavailable();
  /// Whether `driver` (SDL's video driver in use) is a stand-in nobody asked for, `asked` being
  /// SDL_VIDEODRIVER (or null).
  static bool standInDriver(const std::string& driver, const char* asked);

  /// Saves the current frame as a PNG now (renders offscreen if needed).
  bool screenshot(const std::filesystem::path& file);

  bool debugBodies() const;
  void setDebugBodies(bool on);

  /// The window's mode: applied at once to an open window, else used when it opens. Traced
  /// {"event":"window","fullscreen","width","height"}.
  void setWindowMode(const WindowMode& mode);
  /// The mode set last, or what the player made of the window since (resized it, F11).
  const WindowMode& windowMode() const { return windowMode_; }
  /// The room a window has on its display; nothing before a window opens (or headless).
  std::optional<WindowSize> usableWindowSize() const;
  /// Called once the player has changed the window and it has stayed so for half a second
  /// (a drag reports once, at its end); not called for setWindowMode's own change.
  std::function<void(const WindowMode&)> onWindowChanged;

 private:
  struct Impl;
  void applyReplay(std::uint64_t frame);
  void applyRun(std::uint64_t frame);
  void renderStep(std::uint64_t frame);
  int runWindowed();
  /// Windowed loop: notices the player's changes to the window (see onWindowChanged).
  void watchWindow();
  std::uint64_t headlessFrameLimit() const;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Renderer> offscreen_;
  WindowMode windowMode_;
  int gameSpeed_ = 100;
  bool windowMoving_ = false;        // changed by the player, not yet reported
  std::uint32_t windowMovedAt_ = 0;  // SDL ticks of the last change seen
};

}  // namespace eng
