// The game's own scenes, frame by frame: a headless engine and game booted straight into one
// scene, 60 frames of warm-up, then time and heap allocations (global operator new calls) per
// steady frame. Families:
//   BM_Scene/         the levels' hero walks a little left and back through the named controls
//                     (menus just run), so the hero's move, the touch delivery, the hazards and
//                     the run clock all run; it stays clear of level 3's saw (x 23 on);
//   BM_SceneDrag/     a finger held on a button, moving a point every frame (a touch a frame);
//   BM_SceneJump/     a jump every 45 frames, with the trace and sound log kept nowhere, as in
//                     a window: allocations per jump;
//   BM_SceneRendered/ BM_Scene plus the software render at 1 pixel per point;
//   BM_TweenChain/    endless tween chains, on the engine's tweens and through the game's
//                     transition registry: allocations per link;
//   BM_Runs/          level 1 won once, then played again by keys (recorded) with the ghost of
//                     that best run, or that best run watched.
// To see who allocates in a measured loop, stop in bench::onMeasuredAlloc (alloc_counter.h).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>

#include "alloc_counter.h"
#include "engine/App.h"
#include "engine/audio/Audio.h"
#include "engine/display/Display.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Trace.h"
#include "game/Game.h"
#include "game/classes/transitionManager.h"
#include "game/desktop/runs/Runs.h"

namespace {

constexpr int kWarmupFrames = 60;
// Left for 5 frames, rest, right for 5 frames, rest: 10 points out (against the left screen
// edge) and back.
constexpr int kWalkCycle = 20;
constexpr int kWalkFrames = 5;
// A finger held on a button: the levels' left button (both button sets cover the point), the
// menu's play button, the map's first level, the result screen's retry button.
constexpr eng::Vec2 kLeftButton{12, 280};

struct SceneCase {
  const char* name;
  bool level;  // the hero walks
  eng::Vec2 finger;
};
constexpr SceneCase kScenes[] = {
    {"mainMenu", false, {203, 226}},       {"mapaFases", false, {105, 90}},
    {"mundo01.fase1", true, kLeftButton},  {"mundo01.fase2", true, kLeftButton},
    {"mundo01.fase3", true, kLeftButton},  {"mundo01.fase4", true, kLeftButton},
    {"mundo01.fase11", true, kLeftButton}, {"mundo01.fase12", true, kLeftButton},
    {"reloadScene", false, {240, 207}},
};

/// What the player does during the measured frames.
enum class Play {
  Controls,  ///< levels: the walk above, through the named controls; menus: nothing
  Drag,      ///< one finger held down on a button, moving a point every frame
  Jump,      ///< levels: a jump every kJumpCycle frames, nothing kept in memory (as a window)
};
constexpr int kJumpCycle = 45;  // a jump lasts about 37 frames: land before the next

/// A fresh documents folder, removed with its contents at the end.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "lumidor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temp folder");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

/// Engine and game as a headless run builds them, booted into `scene`; the game goes first.
struct HeadlessGame {
  explicit HeadlessGame(const std::string& scene)
      : engine(std::make_unique<eng::Engine>(options(dir.path()))),
        game(std::make_unique<lumidor::Game>(*engine)) {
    lumidor::boot(*game, scene);
  }
  static eng::EngineOptions options(const std::filesystem::path& dataDir) {
    eng::EngineOptions o;
    o.headless = true;
    o.silentAudio = true;
    o.dataDir = dataDir;
    o.seed = 1;
    return o;
  }
  TempFolder dir;
  std::unique_ptr<eng::Engine> engine;
  std::unique_ptr<lumidor::Game> game;
};

void play(eng::Input& input, const SceneCase& scene, Play how, std::uint64_t frame) {
  if (how == Play::Drag) {
    const eng::Vec2 at = scene.finger;
    const float x = at.x + static_cast<float>(frame % 2) * 2;
    input.queueTouch(frame == 0 ? eng::TouchPhase::Began : eng::TouchPhase::Moved, x, at.y, 1);
    return;
  }
  if (!scene.level) return;
  if (how == Play::Jump) {
    if (frame % kJumpCycle == 0) input.pressControl("jump");
    if (frame % kJumpCycle == 1) input.releaseControl("jump");
    return;
  }
  switch (frame % kWalkCycle) {
    case 0:
      input.pressControl("left");
      break;
    case kWalkFrames:
      input.releaseControl("left");
      break;
    case kWalkCycle / 2:
      input.pressControl("right");
      break;
    case kWalkCycle / 2 + kWalkFrames:
      input.releaseControl("right");
      break;
    default:
      break;
  }
}

/// The hero, found by its tag among the scene's objects, inside groups too (the scrolling
/// levels keep it in a camera layer); null outside a level.
eng::DisplayObject* findHero(eng::Group& group) {
  for (const auto& child : group.children()) {
    if (child->myName == "guy") return child.get();
    if (auto* g = dynamic_cast<eng::Group*>(child.get())) {
      if (eng::DisplayObject* hero = findHero(*g)) return hero;
    }
  }
  return nullptr;
}

/// Where the walking hero has been, to show that it walked and stayed.
struct Travel {
  float minX = 1e9f, maxX = -1e9f;
  int jumps = 0;
  bool rising = false;
  void see(const eng::DisplayObject* hero) {
    if (!hero) return;
    minX = std::min(minX, hero->x());
    maxX = std::max(maxX, hero->x());
    const bool up = hero->body() && hero->body()->linearVelocity().y < -150;
    if (up && !rising) ++jumps;
    rising = up;
  }
};

/// One frame of the scene per iteration; with `renderScale` > 0 also the software render at
/// that scale (what a screenshot draws; a window draws the same list through the GPU).
void BM_Scene(benchmark::State& state, const SceneCase& scene, Play how, int renderScale) {
  HeadlessGame run(scene.name);
  eng::Engine& engine = *run.engine;
  if (engine.scenes.currentName() != scene.name) {
    state.SkipWithError("the scene was not entered");
    return;
  }
  std::unique_ptr<eng::Renderer> renderer;
  if (renderScale > 0) {
    renderer = eng::Renderer::offscreen(engine.assets, engine.fonts, renderScale);
    if (!renderer) {
      state.SkipWithError("no offscreen renderer");
      return;
    }
  }
  const auto frame = [&] {
    engine.runFrame();
    if (renderer) renderer->render(engine.stage, {});
  };
  for (int i = 0; i < kWarmupFrames; ++i) frame();
  if (how == Play::Jump) {
    // What a windowed run does: the trace and the sound log keep nothing in memory.
    engine.trace.setKeepInMemory(false);
    engine.audio->setKeepLog(false);
  }
  eng::Ref<eng::DisplayObject> hero(findHero(engine.stage.sceneGroup()));
  Travel travel;
  const std::uint64_t news = bench::newCalls();
  std::uint64_t n = 0;
  bench::armAllocBreak(true);
  for (auto _ : state) {
    play(engine.input, scene, how, n);
    frame();
    travel.see(hero.get());
    ++n;
  }
  bench::armAllocBreak(false);
  const std::uint64_t allocs = bench::newCalls() - news;
  state.counters["allocs_per_frame"] =
      static_cast<double>(allocs) / static_cast<double>(state.iterations());
  state.counters["allocs"] = static_cast<double>(allocs);
  if (scene.level && how != Play::Jump) {
    state.counters["hero_min_x"] = travel.minX;
    state.counters["hero_max_x"] = travel.maxX;
  }
  if (how == Play::Jump) {
    state.counters["jumps"] = travel.jumps;
    if (travel.jumps > 0)
      state.counters["allocs_per_jump"] = static_cast<double>(allocs) / travel.jumps;
  }
  if (engine.scenes.currentName() != scene.name) {
    state.SkipWithError(("left the scene for " + engine.scenes.currentName()).c_str());
  }
}

// Tween chains, as a level's moving hazards would run them: kChains objects each sliding back
// and forth, every link started from the previous link's completion. Once directly on the
// engine's tweens, once through the game's transition registry (what levels call).
constexpr int kChains = 4;
constexpr double kLinkMs = 100;  // 3 frames a link

struct Chains {
  explicit Chains(lumidor::Game& game, bool registry) : game(game), registry(registry) {
    for (int i = 0; i < kChains; ++i) {
      eng::Rect& r = game.engine.display.newRect(game.engine.stage.sceneGroup(),
                                                 40.0f * static_cast<float>(i), 100, 10, 10);
      link(r, true);
    }
  }
  void link(eng::DisplayObject& obj, bool right) {
    ++links;
    eng::TweenParams p;
    p.time = kLinkMs;
    p.x = obj.x() + (right ? 20.0f : -20.0f);
    p.onComplete = [this, right](eng::DisplayObject& o) { link(o, !right); };
    if (registry) {
      game.tm.add(obj, std::move(p));
    } else {
      game.engine.tweens.to(obj, std::move(p));
    }
  }
  lumidor::Game& game;
  bool registry;
  std::uint64_t links = 0;
};

void BM_TweenChain(benchmark::State& state, bool registry) {
  HeadlessGame run("mapaFases");
  Chains chains(*run.game, registry);
  run.engine->runFrames(kWarmupFrames);
  const std::uint64_t news = bench::newCalls();
  const std::uint64_t links = chains.links;
  bench::armAllocBreak(true);
  for (auto _ : state) run.engine->runFrame();
  bench::armAllocBreak(false);
  const auto allocs = static_cast<double>(bench::newCalls() - news);
  state.counters["allocs_per_frame"] = allocs / static_cast<double>(state.iterations());
  state.counters["allocs_per_link"] = allocs / static_cast<double>(chains.links - links);
}
BENCHMARK_CAPTURE(BM_TweenChain, engine, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TweenChain, registry, true)->Unit(benchmark::kMicrosecond);

// Kept runs: recording every input and the hero's path, the ghost following the best run, and
// a best run watched, all within what was reserved when the level began.
void BM_Runs(benchmark::State& state, bool watch) {
  HeadlessGame run("mundo01.fase1");
  eng::Engine& e = *run.engine;
  std::string error;
  if (!e.loadReplay(LUMIDOR_REPLAY_DIR "/fase1-win.replay", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (int i = 0; i < 900 && e.scenes.currentName() != "reloadScene"; ++i) e.runFrame();
  if (watch) {
    run.game->runs.watch("mundo01.fase1");
  } else {
    run.game->gotoScene("mundo01.fase1");
  }
  e.runFrame();
  // Nothing kept in memory, as in a window: the level's jumps and sounds are not what is measured.
  e.trace.setKeepInMemory(false);
  e.audio->setKeepLog(false);
  e.runFrames(kWarmupFrames);
  const std::uint64_t news = bench::newCalls();
  std::uint64_t n = 0;
  bench::armAllocBreak(true);
  for (auto _ : state) {
    if (!watch) {
      const char* key = n % kWalkCycle < kWalkCycle / 2 ? "left" : "right";
      if (n % (kWalkCycle / 2) == 0) e.playerKey(key, eng::KeyPhase::Down);
      if (n % (kWalkCycle / 2) == kWalkFrames) e.playerKey(key, eng::KeyPhase::Up);
    }
    e.runFrame();
    ++n;
  }
  bench::armAllocBreak(false);
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::newCalls() - news) / static_cast<double>(state.iterations());
  if (e.scenes.currentName() != "mundo01.fase1" || run.game->runs.watching() != watch ||
      (!watch && !run.game->runs.ghost())) {
    state.SkipWithError("not playing the level as asked");
  }
}
BENCHMARK_CAPTURE(BM_Runs, ghost, false)->Iterations(300)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Runs, watch, true)->Iterations(300)->Unit(benchmark::kMicrosecond);

[[maybe_unused]] const bool kRegistered = [] {
  struct Family {
    const char* name;
    Play play;
    int renderScale;
  };
  constexpr Family kFamilies[] = {
      {"BM_Scene/", Play::Controls, 0},
      {"BM_SceneDrag/", Play::Drag, 0},
      {"BM_SceneJump/", Play::Jump, 0},
      {"BM_SceneRendered/", Play::Controls, 1},
  };
  for (const Family& f : kFamilies) {
    for (const SceneCase& scene : kScenes) {
      if (f.play == Play::Jump && !scene.level) continue;
      benchmark::RegisterBenchmark((std::string(f.name) + scene.name).c_str(), BM_Scene, scene,
                                   f.play, f.renderScale)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return true;
}();

}  // namespace
