// `make bench`: one table of what the game costs against what it must cost. Every figure is
// measured in this run, ours and the anchor side by side in random order, ratios of medians.
//   update   headless frames (input, clock, timers, tweens, listeners, physics) against the
//            time Box2D's step takes inside those same frames, and against a fresh world
//            of the level's bodies stepped beside it (what the game moves by hand moved
//            there too, those moves timed with its steps); mallocs per steady frame
//   render   CPU time of every thread (Mesa's GL threads included) per frame in a real window,
//            against the SDL calls our renderer made for that frame, made again alone; the
//            worst frame's overdraw (pixels asked to be filled over the window's)
//   2 cores  levels 11 and 12 at 1920 x 1080, this program pinned to two processors with Mesa
//            held to two threads, played in real time: share of presents within 40 ms of the
//            one before (median of 3 runs, the machine's load beside it)
//   idle     a frame that changes nothing, as % of a core at 30 frames a second
//   start    process start to the first frame shown and exit, against a minimal SDL window
//   change   the frame that enters a scene (and the two after it), first and later visits
//   hour     108,000 frames of level 1 won again and again, trace off: resident memory
// Run under a display (`xvfb-run -s "-screen 0 1280x800x24"` when there is none).

#include <SDL.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DrawList.h"
#include "MallocCount.h"
#include "Route.h"
#include "Scenes.h"
#include "WorldAnchor.h"
#include "engine/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Trace.h"
#include "game/Game.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"

namespace {

namespace fs = std::filesystem;
constexpr double kFrameMs = 1000.0 / 30.0;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
  std::string scene, figure;
  double ours, anchor;
  std::string goal;  // "" when the figure has none
  bool met;
};
std::vector<Row> gRows;
void add(const std::string& scene, const std::string& figure, double ours, double anchor,
         const std::string& goal = "", bool met = true) {
  gRows.push_back({scene, figure, ours, anchor, goal, met});
  std::fprintf(stderr, "  %-16s %-34s %10.3f %10.3f\n", scene.c_str(), figure.c_str(), ours,
               anchor);
}

/// The table's own player for levels without a replay: walks left and back and jumps now and
/// then, over and over every 90 frames.
void walk(eng::Input& input, std::uint64_t n) {
  struct Step {
    std::uint64_t at;
    bool press;
    const char* control;
  };
  static constexpr Step kSteps[] = {{0, true, "left"},    {5, false, "left"}, {10, true, "right"},
                                    {15, false, "right"}, {45, true, "jump"}, {46, false, "jump"}};
  for (const Step& s : kSteps) {
    if (n % 90 != s.at) continue;
    if (s.press) {
      input.pressControl(s.control);
    } else {
      input.releaseControl(s.control);
    }
  }
}

/// Engine and game, headless, booted into a scene. A level with a replay plays it from its
/// first frame, as `lumidor --scene NAME --replay FILE` does; other levels get the walk.
struct Run {
  Run(const table::SceneRow& row, const fs::path& replay = {}) : row(row) {
    dir = fs::temp_directory_path() / ("lumidor-table-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path replays = fs::path(LUMIDOR_SOURCE_DIR) / "tests/replays";
    const fs::path file = !replay.empty() ? replay
                          : row.replay    ? replays / (std::string(row.replay) + ".replay")
                                          : fs::path();
    if (!file.empty()) {
      route.emplace();
      if (!route->load(file, replayError)) route.reset();
    }
    // The saved tables the replay starts from (level 13's checkpoint for the sub-level).
    if (route && !route->data().empty()) {
      std::error_code ec;
      fs::copy(replays / "data" / route->data(), dir, fs::copy_options::recursive, ec);
      if (ec) replayError = "no data " + route->data() + ": " + ec.message();
    }
    eng::EngineOptions o;
    o.headless = true;
    o.silentAudio = true;
    o.dataDir = dir;
    engine = std::make_unique<eng::Engine>(o);
    game = std::make_unique<lumidor::Game>(*engine);
    lumidor::boot(*game, row.name);
    frame();
  }
  ~Run() {
    game.reset();
    engine.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  /// The player's input for the next frame.
  void input() {
    if (route) {
      route->apply(engine->input, engine->frame() + 1 - entered);
    } else if (row.level) {
      walk(engine->input, engine->frame());
    }
  }
  /// One frame of the scene with its player's input.
  void frame() {
    input();
    engine->runFrame();
  }
  /// Enters the level again and starts its route over: what the first pass loaded, grew or
  /// uploaded is there now, so the second pass shows what a frame itself costs.
  void again() {
    if (route) route->restart(engine->input);
    // As a level's ending does: its tweens and timers go.
    game->tm.cancelAll();
    game->timerStash.cancelAll();
    engine->scenes.gotoScene(row.name);
    engine->runFrame();
    entered = engine->frame();
  }
  /// In the scene, and still playing it (the route or the walk has not ended the level).
  bool in(const table::SceneRow& r) const {
    return replayError.empty() && engine->scenes.currentName() == r.name;
  }
  const table::SceneRow& row;
  fs::path dir;
  std::string replayError;
  std::optional<table::Route> route;
  std::uint64_t entered = 0;  // the frame before the level's first
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<lumidor::Game> game;
};

// ---------------------------------------------------------------------------------------------

constexpr int kWarmup = 60;

/// LUMIDOR_TABLE_ALLOC_STACKS=N prints who makes the first N allocations of measured frames.
void armStacks() {
  if (const char* n = std::getenv("LUMIDOR_TABLE_ALLOC_STACKS"))
    table::armAllocStacks(std::atoi(n));
}
constexpr int kUpdateFrames = 300, kUpdateReps = 15;

/// False, with a failed row, when the measured frames ended the level (a replay that stopped
/// winning early, a walk that dies): the figures would be some other scene's.
bool stayed(const Run& run, const table::SceneRow& row) {
  if (run.in(row)) return true;
  add(row.name, "left during measured frames", 0, 0, "stays", false);
  return false;
}

/// `heaviest` keeps the level whose frame costs most: its update / step ratio is the goal.
struct Heaviest {
  std::string level;
  double updateMs = 0, stepMs = 0;
};

void measureUpdate(const table::SceneRow& row, Heaviest& heaviest) {
  Run run(row);
  if (!run.in(row)) return add(row.name, "not entered " + run.replayError, 0, 0, "enters", false);
  eng::Engine& e = *run.engine;
  if (run.route) {
    for (int i = 0; i < kWarmup + kUpdateFrames; ++i) run.frame();
  }
  // The same frames of the level again and again, entered afresh each time: a few microseconds
  // a frame move with the machine's load, the median of the repetitions much less.
  std::vector<double> ours, step, moved, moves, still;
  std::uint64_t mallocs = 0;
  for (int rep = 0; rep < kUpdateReps; ++rep) {
    if (run.route || (row.level && rep > 0)) run.again();
    for (int i = 0; i < kWarmup; ++i) run.frame();
    const double step0 = e.physics.stepSeconds();
    double total = 0;
    // The level's bodies as they are now, in worlds of their own (made before the count).
    table::WorldAnchor byHand(e.physics.raw(), true), unmoved(e.physics.raw(), false);
    double byHandSec = 0, movesSec = 0, unmovedSec = 0;
    std::uint64_t anchorMallocs = 0;  // not the game's
    if (rep == 0) armStacks();
    const std::uint64_t m0 = table::mallocCalls();
    for (int i = 0; i < kUpdateFrames; ++i) {
      run.input();
      const double t0 = wallSeconds();
      e.runFrame();
      total += wallSeconds() - t0;
      const std::uint64_t m1 = table::mallocCalls();
      const table::WorldAnchor::Seconds a = byHand.frame(e.physics.raw(), e.physics.substeps());
      byHandSec += a.moves + a.steps;
      movesSec += a.moves;
      unmovedSec += unmoved.frame(e.physics.raw(), e.physics.substeps()).steps;
      anchorMallocs += table::mallocCalls() - m1;
    }
    mallocs += table::mallocCalls() - m0 - anchorMallocs;
    table::disarmAllocStacks();
    if (!stayed(run, row)) return;
    ours.push_back(total / kUpdateFrames * 1e3);
    step.push_back((e.physics.stepSeconds() - step0) / kUpdateFrames * 1e3);
    moved.push_back(byHandSec / kUpdateFrames * 1e3);
    moves.push_back(movesSec / kUpdateFrames * 1e3);
    still.push_back(unmovedSec / kUpdateFrames * 1e3);
  }
  const double o = median(ours), s = median(step);
  add(row.name, "update us/frame vs Box2D step", o * 1e3, s * 1e3);
  const double m = median(moved), u = median(still);
  if (row.level) {
    add(row.name, "update us/frame vs rebuilt world", o * 1e3, m * 1e3, "<= 1.2x", o <= 1.2 * m);
    add(row.name, "  of it, Box2D moving bodies by hand", median(moves) * 1e3, 0);
    add(row.name, "  rebuilt world, none moved by hand", u * 1e3, 0);
  }
  const double perFrame = static_cast<double>(mallocs) / (kUpdateReps * kUpdateFrames);
  add(row.name, "mallocs per steady frame", perFrame, 0, "0", mallocs == 0);
  if (row.level && o > heaviest.updateMs) heaviest = {row.name, o, s};
}

/// Frames as a window plays them (drawn when something changed), every thread counted.
void measureWindowAllocs(const table::SceneRow& row) {
  Run run(row);
  if (!run.in(row)) return;
  eng::Engine& e = *run.engine;
  auto ours = eng::Renderer::window(e.assets, e.fonts, 960, 640, "ours");
  if (!ours) return add(row.name, "no window", 0, 0, "window", false);
  auto frame = [&] {
    run.frame();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ours->render(e.stage, {});
  };
  constexpr int kFrames = 150;
  if (run.route) {
    for (int i = 0; i < kWarmup + kFrames; ++i) frame();
    run.again();
  }
  for (int i = 0; i < kWarmup; ++i) frame();
  armStacks();
  const std::uint64_t m0 = table::mallocCalls();
  const std::uint64_t p0 = table::presentMallocCalls();
  const std::uint64_t d0 = ours->framesDrawn();
  for (int i = 0; i < kFrames; ++i) frame();
  const double mallocs = static_cast<double>(table::mallocCalls() - m0) / kFrames;
  const double present = static_cast<double>(table::presentMallocCalls() - p0) / kFrames;
  table::disarmAllocStacks();
  if (!stayed(run, row)) return;
  add(row.name, "mallocs per window frame 960x640", mallocs, 0, "0", mallocs == 0);
  add(row.name, "  GL driver's, in present", present, 0);
  add(row.name, "  frames drawn of 150", static_cast<double>(ours->framesDrawn() - d0), 0);
}

void measureRender(const table::SceneRow& row, int w, int h, std::mt19937& rng) {
  Run run(row);
  if (!run.in(row)) return;
  eng::Engine& e = *run.engine;
  auto ours = eng::Renderer::window(e.assets, e.fonts, w, h, "ours");
  if (!ours) return add(row.name, "no window", 0, 0, "window", false);
  const std::string size = std::to_string(w) + "x" + std::to_string(h);
  std::vector<double> oursCpu, anchorCpu, idleCpu, oursWall;
  double overdraw = 0;  // the worst frame's
  auto frame = [&] {
    run.frame();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  };
  // The anchor: the calls our renderer made for this frame, made again and nothing else.
  auto record = [&] {
    table::drawList::startRecording();
    ours->invalidate();
    ours->render(e.stage, {});
    table::drawList::stopRecording();
  };
  for (int i = 0; i < kWarmup; ++i) {  // pictures decoded and uploaded
    frame();
    record();
    table::drawList::replay();
  }
  constexpr int kReps = 12, kPerRep = 10;
  for (int rep = 0; rep < kReps; ++rep) {
    double oc = 0, ac = 0, ow = 0;
    for (int i = 0; i < kPerRep; ++i) {
      frame();
      record();
      const bool oursFirst = rng() % 2 == 0;
      for (int side = 0; side < 2; ++side) {
        const double c0 = cpuSeconds(), w0 = wallSeconds();
        if ((side == 0) == oursFirst) {
          ours->invalidate();  // every frame drawn in full, as the anchor does
          ours->render(e.stage, {});
          oc += cpuSeconds() - c0;
          ow += wallSeconds() - w0;
          overdraw = std::max(overdraw, ours->overdraw());
        } else {
          table::drawList::replay();
          ac += cpuSeconds() - c0;
        }
      }
    }
    oursCpu.push_back(oc / kPerRep * 1e3);
    anchorCpu.push_back(ac / kPerRep * 1e3);
    oursWall.push_back(ow / kPerRep * 1e3);
  }
  if (!stayed(run, row)) return;
  const double o = median(oursCpu), a = median(anchorCpu);
  add(row.name, "render CPU ms/frame " + size, o, a, "<= 1.3x", o <= 1.3 * a + 0.05);
  if (w == 960) {
    const double goal = row.level ? 1.5 : 2.0;
    add(row.name, "overdraw, worst frame " + size, overdraw, 0, row.level ? "<= 1.5" : "<= 2",
        overdraw <= goal);
  }
  if (row.scrolling && w == 960) {
    // The whole frame as a window runs it: update and a full redraw, every thread.
    std::vector<double> whole;
    for (int rep = 0; rep < kReps; ++rep) {
      const double c0 = cpuSeconds();
      for (int i = 0; i < kPerRep; ++i) {
        frame();
        ours->invalidate();
        ours->render(e.stage, {});
      }
      whole.push_back((cpuSeconds() - c0) / kPerRep * 1e3);
    }
    const double m = median(whole);
    add(row.name, "frame CPU ms (update+draw) 960x640", m, kFrameMs, "< 33.3 ms", m < kFrameMs);
  }
  if (row.name == std::string("mainMenu") && w == 960) {
    // Nothing changes on the idle menu: what a second of it costs.
    for (int rep = 0; rep < kReps; ++rep) {
      const double c0 = cpuSeconds();
      for (int i = 0; i < 30; ++i) {
        frame();
        ours->render(e.stage, {});
      }
      idleCpu.push_back((cpuSeconds() - c0) * 100.0);  // % of one core
    }
    const double pct = median(idleCpu);
    add(row.name, "idle % of a core 960x640", pct, 100, "<= 10 %", pct <= 10);
  }
}

/// The child of measureTwoCores: plays `scene` in a 1920 x 1080 window in real time on two
/// processors and writes the share of presents within 40 ms of the one before to `out`.
int twoCores(const char* scene, const char* out) {
  cpu_set_t all, two;
  CPU_ZERO(&two);
  if (sched_getaffinity(0, sizeof all, &all) != 0) return 1;
  for (int c = 0, n = 0; c < CPU_SETSIZE && n < 2; ++c) {
    if (CPU_ISSET(c, &all)) {
      CPU_SET(c, &two);
      ++n;
    }
  }
  if (sched_setaffinity(0, sizeof two, &two) != 0) return 1;
  setenv("LP_NUM_THREADS", "2", 1);  // before the GL context is made
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  const table::SceneRow* row = nullptr;
  for (const table::SceneRow& r : table::sceneRows()) {
    if (scene == std::string(r.name)) row = &r;
  }
  if (!row) return 1;
  double share = -1;
  {
    Run run(*row);
    eng::Engine& e = *run.engine;
    auto ours = eng::Renderer::window(e.assets, e.fonts, 1920, 1080, "ours");
    if (!ours || !run.in(*row)) return 1;
    constexpr int kWarm = 30, kFrames = 300;
    std::vector<double> shown;
    double next = wallSeconds();
    for (int i = 0; i < kWarm + kFrames; ++i) {
      // Frames start on the 30-a-second beat; a late one starts at once.
      next += kFrameMs / 1e3;
      const double wait = next - wallSeconds();
      if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
      run.frame();
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      ours->render(e.stage, {});
      if (i >= kWarm) shown.push_back(wallSeconds());
    }
    if (!run.in(*row)) return 1;
    int onTime = 0;
    for (std::size_t i = 1; i < shown.size(); ++i) onTime += shown[i] - shown[i - 1] <= 0.040;
    share = static_cast<double>(onTime) / static_cast<double>(shown.size() - 1);
  }
  SDL_Quit();
  std::ofstream(out) << share << "\n";
  return 0;
}

// ---------------------------------------------------------------------------------------------

/// The minimal SDL program: opens the same window, shows one cleared frame and quits. With a
/// file, it writes there when (on the shared monotonic clock) the frame was shown.
int anchorWindow(const char* shownFile) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960,
                                   640, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  if (shownFile) {
    std::ofstream out(shownFile);
    out << wallSeconds() * 1e3 << "\n";
  }
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}

/// Runs a program to its end; its start on the monotonic clock goes to `startMs`. Returns the
/// milliseconds to its exit, or -1 when it failed.
double spawn(const std::vector<std::string>& args, double* startMs = nullptr) {
  const double t0 = wallSeconds();
  if (startMs) *startMs = t0 * 1e3;
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? (wallSeconds() - t0) * 1e3 : -1;
}

void measureTwoCores(const std::vector<table::SceneRow>& rows) {
  const fs::path out = fs::temp_directory_path() / ("lumidor-two-" + std::to_string(getpid()));
  for (const table::SceneRow& row : rows) {
    const std::string name = row.name;
    if (name != "mundo01.fase11" && name != "mundo01.fase12") continue;
    std::vector<double> shares;
    for (int rep = 0; rep < 3; ++rep) {
      std::error_code ec;
      fs::remove(out, ec);
      if (spawn({"/proc/self/exe", "--two-cores", name, out.string()}) < 0) continue;
      double share = -1;
      std::ifstream(out) >> share;
      if (share >= 0) shares.push_back(share * 100);
    }
    std::error_code ec;
    fs::remove(out, ec);
    double load[1] = {0};
    if (getloadavg(load, 1) != 1) load[0] = -1;
    if (shares.empty()) {
      add(name, "1080p 2 cores: no run", 0, 0, ">= 95 %", false);
      continue;
    }
    const double pct = median(shares);
    add(name, "1080p 2 cores: presents <= 40 ms %", pct, 95, ">= 95 %", pct >= 95);
    add(name, "  load average (1 min) of the machine", load[0], 0);
  }
}

/// When the game's trace says its first frame was shown (monotonic ms), or -1.
double shownInTrace(const fs::path& trace) {
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);) {
    if (line.find("\"shown\"") == std::string::npos) continue;
    const auto j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_object() && j.value("event", "") == "shown") return j.value("monotonicMs", -1.0);
  }
  return -1;
}

double shownInFile(const fs::path& file) {
  std::ifstream in(file);
  double ms = -1;
  in >> ms;
  return ms;
}

void measureColdStart(std::mt19937& rng) {
  const fs::path data = fs::temp_directory_path() / "lumidor-table-start";
  fs::create_directories(data);
  const std::string trace = (data / "start.jsonl").string();
  const std::string shown = (data / "anchor-shown").string();
  const std::vector<std::string> oursExit = {LUMIDOR_GAME_BINARY, "--frames", "1", "--data-dir",
                                             data.string()};
  // Two frames: the first is traced as shown once the loop comes round again.
  const std::vector<std::string> oursShown = {LUMIDOR_GAME_BINARY, "--frames", "2",  "--data-dir",
                                              data.string(),       "--trace",  trace};
  const std::vector<std::string> anchorExit = {"/proc/self/exe", "--anchor-window"};
  const std::vector<std::string> anchorShown = {"/proc/self/exe", "--anchor-window", shown};
  std::vector<double> oe, ae, os, as;
  for (int rep = 0; rep < 15; ++rep) {
    std::vector<int> order = {0, 1, 2, 3};
    std::shuffle(order.begin(), order.end(), rng);
    for (int which : order) {
      double t0 = 0;
      switch (which) {
        case 0:
          oe.push_back(spawn(oursExit));
          break;
        case 1:
          ae.push_back(spawn(anchorExit));
          break;
        case 2:
          fs::remove(trace);
          if (spawn(oursShown, &t0) >= 0) os.push_back(shownInTrace(trace) - t0);
          break;
        default:
          fs::remove(shown);
          if (spawn(anchorShown, &t0) >= 0) as.push_back(shownInFile(shown) - t0);
          break;
      }
    }
  }
  const double mos = median(os), mas = median(as), moe = median(oe), mae = median(ae);
  add("boot", "cold start ms (start to first frame shown)", mos, mas, "<= 1.2x",
      mos > 0 && mos <= 1.2 * mas);
  add("boot", "cold start ms (start to exit)", moe, mae, "<= 1.2x", moe > 0 && moe <= 1.2 * mae);
}

/// Frames of the change (the frame that enters, then the two after it): the slowest, in 30 Hz
/// frames.
double changeFrames(eng::Engine& e, eng::Renderer& ours) {
  double worst = 0;
  for (int i = 0; i < 3; ++i) {
    const double t0 = wallSeconds();
    e.runFrame();
    ours.render(e.stage, {});
    worst = std::max(worst, (wallSeconds() - t0) * 1e3);
  }
  return std::ceil(worst / kFrameMs);
}

/// Frames from the change until the scene shows every picture (at most 90); the slowest of
/// them in ms goes to `worstMs`.
int framesUntilPictures(eng::Engine& e, eng::Renderer& ours, double& worstMs) {
  int n = 0;
  worstMs = 0;
  do {
    const double t0 = wallSeconds();
    e.runFrame();
    ours.render(e.stage, {});
    worstMs = std::max(worstMs, (wallSeconds() - t0) * 1e3);
    ++n;
  } while (n < 90 && ours.picturesPending());
  return n;
}

/// A level's first visit from the map, in a fresh run: the map opened up to `open` (its
/// furthest open level's scenery decodes while it shows). Rows: frames until every picture
/// shows, and the slowest of those frames.
void measureFromMap(const table::SceneRow& row, int open, const char* how) {
  Run run(table::sceneRows().front());
  eng::Engine& e = *run.engine;
  auto ours = eng::Renderer::window(e.assets, e.fonts, 960, 640, "ours");
  if (!ours) return;
  std::ofstream cells(run.dir / "level.json");
  cells << "[[";
  for (int i = 1; i <= 15; ++i) cells << (i <= open ? 1 : 0) << (i < 15 ? "," : "]");
  cells << ",[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],[0,0,0,0,0,0,0,0,0,0,0,0,0,0,0]]\n";
  cells.close();
  e.scenes.gotoScene("mapaFases");
  for (int i = 0; i < 45; ++i) {  // a second and a half on the map
    e.runFrame();
    ours->render(e.stage, {});
  }
  e.scenes.gotoScene(row.name);
  double worst = 0;
  const int frames = framesUntilPictures(e, *ours, worst);
  const bool in = e.scenes.currentName() == row.name;
  add(row.name, std::string("from the map, ") + how + ": frames to every picture", frames, 2,
      "<= 2", frames <= 2 && in);
  add(row.name, "  the slowest of those frames, ms", worst, kFrameMs, "<= 2 frames",
      worst <= 2 * kFrameMs);
}

/// A level entered again after its textures went (left for the menu for longer than textures
/// are kept; a retry, R, the menu or --scene enter it the same way): frames until every
/// picture shows, and the slowest of those frames.
void measureEnteredAgain(const table::SceneRow& row) {
  Run run(table::sceneRows().front());
  eng::Engine& e = *run.engine;
  auto ours = eng::Renderer::window(e.assets, e.fonts, 960, 640, "ours");
  if (!ours) return;
  e.scenes.gotoScene(row.name);
  double worst = 0;
  framesUntilPictures(e, *ours, worst);
  e.scenes.gotoScene("mainMenu");
  for (int i = 0; i < 400; ++i) {
    e.runFrame();
    ours->render(e.stage, {});
  }
  e.scenes.gotoScene(row.name);
  const int frames = framesUntilPictures(e, *ours, worst);
  add(row.name, "entered again after its textures went: frames to every picture", frames, 2, "",
      true);
  add(row.name, "  the slowest of those frames, ms", worst, kFrameMs, "<= 2 frames",
      worst <= 2 * kFrameMs);
}

void measureSceneChanges(const std::vector<table::SceneRow>& rows) {
  for (const table::SceneRow& row : rows) {
    if (!row.scrolling) continue;
    measureEnteredAgain(row);
    const std::string name = row.name;
    const int level = std::atoi(name.substr(name.rfind("fase") + 4).c_str());
    measureFromMap(row, level, "decoded while it showed");
    // For comparison: the map decoded the level before this one instead.
    const double before = static_cast<double>(gRows.size());
    measureFromMap(row, level - 1, "not decoded ahead");
    for (std::size_t i = static_cast<std::size_t>(before); i < gRows.size(); ++i)
      gRows[i].goal.clear();  // no goal for the comparison
  }
  Run run(rows.front());
  eng::Engine& e = *run.engine;
  auto ours = eng::Renderer::window(e.assets, e.fonts, 960, 640, "ours");
  if (!ours) return;
  for (int visit = 0; visit < 2; ++visit) {
    for (const table::SceneRow& row : rows) {
      for (int i = 0; i < 10; ++i) {  // settle the previous scene
        e.runFrame();
        ours->render(e.stage, {});
      }
      e.scenes.gotoScene(row.name);
      const double frames = changeFrames(e, *ours);
      add(row.name, visit == 0 ? "change, first visit: frames" : "change, later visit: frames",
          frames, 1, "<= 2", frames <= 2 && e.scenes.currentName() == row.name);
    }
  }
}

std::size_t residentKb() {
  std::ifstream in("/proc/self/statm");
  std::size_t pages = 0, resident = 0;
  in >> pages >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

void measureHour() {
  // Level 1's winning replay, played again from every entry of the level.
  const table::SceneRow row{"mundo01.fase1", true, nullptr, false};
  Run run(row, fs::path(LUMIDOR_SOURCE_DIR) / "tests/replays/fase1-win.replay");
  if (!run.route) return add(row.name, "hour: " + run.replayError, 0, 0, "runs", false);
  eng::Engine& e = *run.engine;
  constexpr std::uint64_t kHour = 108000;
  std::uint64_t frames = 0, wins = 0;
  std::size_t startKb = 0;
  std::string was = e.scenes.currentName();
  while (frames < kHour) {
    run.frame();
    ++frames;
    const std::string& now = e.scenes.currentName();
    if (now != was) {
      if (now == "reloadScene") {
        ++wins;
        run.route->restart(e.input);
        e.scenes.gotoScene(row.name);  // again, at once
      } else if (now == row.name) {
        run.route->restart(e.input);  // the steps the change's own frame took go again
        run.entered = e.frame();
      }
      was = now;
    }
    if (frames == kHour / 10) startKb = residentKb();
  }
  const std::size_t endKb = residentKb();
  add(row.name, "hour: resident KB (end vs 6 min)", static_cast<double>(endKb),
      static_cast<double>(startKb), "flat (<= 1.02x)", endKb <= startKb * 1.02);
  add(row.name, "hour: level entries ended by a win", static_cast<double>(wins), 0);
}

int printTable() {
  SDL_RendererInfo info{};
  if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
    if (SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED)) {
      SDL_GetRendererInfo(r, &info);
      SDL_DestroyRenderer(r);
    }
    SDL_DestroyWindow(w);
  }
  std::fprintf(stderr, "\nrenderer: %s, video: %s, %u threads\n\n", info.name ? info.name : "?",
               SDL_GetCurrentVideoDriver(), std::thread::hardware_concurrency());
  std::printf(
      "| scene | figure | ours | anchor | ratio | goal | met |\n|---|---|---|---|---|---|---|\n");
  for (const Row& r : gRows) {
    const std::string ratio = r.anchor > 0 ? std::to_string(r.ours / r.anchor).substr(0, 5) : "-";
    std::fprintf(stderr, "| %s | %s | %.3f | %.3f | %s | %s | %s |\n", r.scene.c_str(),
                 r.figure.c_str(), r.ours, r.anchor, ratio.c_str(), r.goal.c_str(),
                 r.goal.empty() ? "" : (r.met ? "yes" : "NO"));
  }
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--anchor-window")
    return anchorWindow(argc > 2 ? argv[2] : nullptr);
  if (argc > 3 && std::string(argv[1]) == "--two-cores") return twoCores(argv[2], argv[3]);
  // --only PART (update, allocs, render, 2cores, start, change, hour) and --scene NAME measure
  // less, for a quick look while working on one figure.
  std::string only, scene;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--only") {
      only = argv[i + 1];
    } else if (flag == "--scene") {
      scene = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: lumidor_table [--only PART] [--scene NAME]\n");
      return 2;
    }
  }
  auto part = [&](const char* name) { return only.empty() || only == name; };
  std::vector<table::SceneRow> rows;
  for (const table::SceneRow& row : table::sceneRows()) {
    if (scene.empty() || scene == row.name) rows.push_back(row);
  }
  // The scenes' console lines would bury the table: it goes to stderr alone.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no display (%s): run under xvfb-run\n", SDL_GetError());
    return 1;
  }
  std::mt19937 rng(20261224);
  std::fprintf(stderr, "measuring (a few minutes)...\n");
  Heaviest heaviest;
  if (part("update") || part("allocs")) {
    for (const table::SceneRow& row : rows) measureUpdate(row, heaviest);
  }
  if (part("allocs")) {
    for (const table::SceneRow& row : rows) measureWindowAllocs(row);
  }
  if (!heaviest.level.empty()) {
    add(heaviest.level, "heaviest level: update vs step us", heaviest.updateMs * 1e3,
        heaviest.stepMs * 1e3, "<= 1.3x", heaviest.updateMs <= 1.3 * heaviest.stepMs);
  }
  if (part("render")) {
    for (const table::SceneRow& row : rows) {
      measureRender(row, 960, 640, rng);
      measureRender(row, 1920, 1080, rng);
    }
  }
  if (part("2cores")) measureTwoCores(rows);
  if (part("start")) measureColdStart(rng);
  if (part("change")) measureSceneChanges(rows);
  if (part("hour")) measureHour();
  return printTable();
}
