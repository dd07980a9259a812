// One frame of a busy level, measured: our full frame without rendering, the same bodies in
// raw Box2D, our software render, and heap allocations per steady frame.
//
// The scene: 60 static bodies (a floor, two walls and 57 sensor saws circling like the
// levels' hazards, moved by writing x/y every frame), 10 dynamic heroes that jump into the
// saws every 1.5 s, and 150 sprites (120 rectangles, 30 images), 20 of them tweening back
// and forth in endless chains, plus a 1 s repeating timer.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "alloc_counter.h"
#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayObject.h"
#include "engine/input/Events.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Stage.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"

namespace {

constexpr int kStatic = 60;
constexpr int kDynamic = 10;
constexpr int kRects = 120;
constexpr int kImages = 30;
constexpr int kTweening = 20;
constexpr int kSaws = kStatic - 3;
constexpr int kWarmupFrames = 120;
constexpr int kJumpFrames = 45;  // a jump lasts about 37 frames: land before the next

struct SawPath {
  float cx, cy, radius, speed, phase;
  float x(int frame) const {
    return cx + radius * std::cos(speed * static_cast<float>(frame) + phase);
  }
  float y(int frame) const {
    return cy + radius * std::sin(speed * static_cast<float>(frame) + phase);
  }
};

std::vector<SawPath> sawPaths() {
  std::vector<SawPath> paths;
  for (int i = 0; i < kSaws; ++i) {
    const float cx = 20.0f + static_cast<float>(i % 19) * 24.0f;
    const float cy = 200.0f + static_cast<float>(i / 19) * 25.0f;
    paths.push_back(
        {cx, cy, 12.0f, 0.05f + 0.002f * static_cast<float>(i), 0.3f * static_cast<float>(i)});
  }
  return paths;
}

float heroX(int i) { return 40.0f + static_cast<float>(i) * 44.0f; }

/// The level, built on the engine's own objects.
class Level {
 public:
  explicit Level(eng::Engine& engine) : engine_(engine), paths_(sawPaths()) {
    eng::Group& g = engine.stage.sceneGroup();
    eng::Display& d = engine.display;
    for (int i = 0; i < kRects; ++i) {
      auto& r = d.newRect(g, static_cast<float>(i % 24) * 20.0f, static_cast<float>(i / 24) * 30.0f,
                          18, 12);
      r.paint.fill = {static_cast<std::uint8_t>(40 + i), 120, 200, 255};
      if (i < kTweening) sway(r, i % 2 == 0);
    }
    for (int i = 0; i < kImages; ++i) {
      auto& img = d.newImage(g, i % 2 ? "img/blockInit.png" : "img/pixel.png", 30, 10);
      img.setPosition(15.0f + static_cast<float>(i) * 15.0f, 170.0f);
    }

    auto& floor = d.newRect(g, -10, 300, 500, 20);
    engine.physics.addBody(floor, eng::BodyDef{});
    auto& left = d.newRect(g, -10, 0, 10, 300);
    engine.physics.addBody(left, eng::BodyDef{});
    auto& right = d.newRect(g, 480, 0, 10, 300);
    engine.physics.addBody(right, eng::BodyDef{});
    eng::BodyDef saw;
    saw.radius = 7;
    saw.isSensor = true;
    for (const SawPath& p : paths_) {
      auto& c = d.newCircle(g, p.x(0), p.y(0), 8);
      c.myName = "rodaEsp";
      engine.physics.addBody(c, saw);
      saws_.push_back(&c);
    }
    eng::BodyDef hero;
    hero.type = eng::BodyType::Dynamic;
    hero.fixedRotation = true;
    for (int i = 0; i < kDynamic; ++i) {
      auto& h = d.newImage(g, "img/pixel.png", 10, 10);
      h.setPosition(heroX(i), 290);
      h.myName = "guy";
      engine.physics.addBody(h, hero);
      heroes_.push_back(&h);
    }

    engine.events.addEnterFrame([this] { step(); });
    engine.events.addCollision([this](const eng::CollisionEvent& e) {
      if (e.phase == eng::ContactPhase::Began && e.between("guy", "rodaEsp")) ++contacts;
    });
    engine.timers.add(
        1000, [this] { ++seconds; }, 0);
  }

  int contacts = 0;  ///< hero/saw contacts begun
  int seconds = 0;

 private:
  void sway(eng::DisplayObject& obj, bool right) {
    eng::TweenParams p;
    p.time = 1500;
    p.x = obj.x() + (right ? 30.0f : -30.0f);
    p.onComplete = [this, right](eng::DisplayObject& o) { sway(o, !right); };
    engine_.tweens.to(obj, std::move(p));
  }

  void step() {
    ++frame_;
    for (std::size_t i = 0; i < saws_.size(); ++i) {
      saws_[i]->setPosition(paths_[i].x(frame_), paths_[i].y(frame_));
    }
    if (frame_ % kJumpFrames == 0) {
      for (eng::DisplayObject* h : heroes_) h->body()->setLinearVelocity(0, -180);
    }
  }

  eng::Engine& engine_;
  std::vector<SawPath> paths_;
  std::vector<eng::DisplayObject*> saws_;
  std::vector<eng::DisplayObject*> heroes_;
  int frame_ = 0;
};

eng::EngineOptions benchOptions() {
  eng::EngineOptions o;
  o.headless = true;
  o.silentAudio = true;
  o.dataDir = std::filesystem::temp_directory_path() / "lumidor-bench";
  std::filesystem::create_directories(o.dataDir);
  return o;
}

void report(benchmark::State& state, std::uint64_t news, int contacts) {
  const auto frames = static_cast<double>(state.iterations());
  state.counters["allocs_per_frame"] = static_cast<double>(bench::newCalls() - news) / frames;
  state.counters["began_per_frame"] = contacts / frames;
}

// (a) + (d): the whole frame as the game runs it headless (input, clock, timers, tweens,
// enterFrame, physics with contacts and sync, change of scene), no rendering.
void BM_OurFrame(benchmark::State& state) {
  const std::uint64_t before = bench::newCalls();
  eng::Engine engine(benchOptions());
  Level level(engine);
  engine.runFrames(kWarmupFrames);
  const int contacts = level.contacts;
  const std::uint64_t news = bench::newCalls();
  for (auto _ : state) engine.runFrame();
  report(state, news, level.contacts - contacts);
  state.counters["allocs_setup"] = static_cast<double>(news - before);  // the count works
}
BENCHMARK(BM_OurFrame)->Unit(benchmark::kMicrosecond);

// Only what (b) does, through our layer: the hazards' enterFrame moves, then
// PhysicsWorld::frame with its contact queue, delivery and sync.
void BM_OurPhysics(benchmark::State& state) {
  eng::Engine engine(benchOptions());
  Level level(engine);
  engine.runFrames(kWarmupFrames);
  const eng::CollisionSink sink = [&](const eng::CollisionEvent& e) {
    engine.events.dispatchCollision(e);
  };
  const int contacts = level.contacts;
  const std::uint64_t news = bench::newCalls();
  for (auto _ : state) {
    engine.events.dispatchEnterFrame();
    engine.physics.frame(sink);
  }
  report(state, news, level.contacts - contacts);
}
BENCHMARK(BM_OurPhysics)->Unit(benchmark::kMicrosecond);

// (b): the same bodies, moves and jumps in Box2D alone, same substeps, a counting listener.
void BM_RawBox2d(benchmark::State& state) {
  struct Counter : b2ContactListener {
    int began = 0;  // hero/saw contacts, as the level counts them
    void BeginContact(b2Contact* c) override {
      if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++began;
    }
  } counter;
  b2World world(b2Vec2(0, 9.8f));
  world.SetAllowSleeping(false);
  world.SetContactListener(&counter);
  const auto box = [&](b2BodyType type, float x, float y, float w, float h, bool sensor) {
    b2BodyDef bd;
    bd.type = type;
    bd.position.Set(x / 30, y / 30);
    bd.fixedRotation = true;
    b2Body* b = world.CreateBody(&bd);
    b2PolygonShape s;
    s.SetAsBox(w / 60, h / 60);
    b2FixtureDef fd;
    fd.shape = &s;
    fd.density = 1;
    fd.friction = 0.3f;
    fd.restitution = 0.2f;
    fd.isSensor = sensor;
    b->CreateFixture(&fd);
    return b;
  };
  box(b2_staticBody, 240, 310, 500, 20, false);
  box(b2_staticBody, -5, 150, 10, 300, false);
  box(b2_staticBody, 485, 150, 10, 300, false);
  const std::vector<SawPath> paths = sawPaths();
  std::vector<b2Body*> saws;
  for (const SawPath& p : paths) {
    b2BodyDef bd;
    bd.position.Set(p.x(0) / 30, p.y(0) / 30);
    b2Body* b = world.CreateBody(&bd);
    b2CircleShape c;
    c.m_radius = 7.0f / 30;
    b2FixtureDef fd;
    fd.shape = &c;
    fd.isSensor = true;
    b->CreateFixture(&fd);
    saws.push_back(b);
  }
  std::vector<b2Body*> heroes;
  for (int i = 0; i < kDynamic; ++i)
    heroes.push_back(box(b2_dynamicBody, heroX(i), 290, 10, 10, false));

  int frame = 0;
  const auto runFrame = [&] {
    ++frame;
    for (std::size_t i = 0; i < saws.size(); ++i) {
      saws[i]->SetTransform(b2Vec2(paths[i].x(frame) / 30, paths[i].y(frame) / 30), 0);
    }
    if (frame % kJumpFrames == 0) {
      for (b2Body* h : heroes) h->SetLinearVelocity(b2Vec2(0, -6));
    }
    for (int s = 0; s < 2; ++s) world.Step(1.0f / 60, 8, 3);
  };
  for (int i = 0; i < kWarmupFrames; ++i) runFrame();
  const int contacts = counter.began;
  const std::uint64_t news = bench::newCalls();
  for (auto _ : state) runFrame();
  report(state, news, counter.began - contacts);
}
BENCHMARK(BM_RawBox2d)->Unit(benchmark::kMicrosecond);

// (c): the software render of that frame at 1 and 2 pixels per point (screenshots use 2).
void BM_SoftwareRender(benchmark::State& state) {
  eng::Engine engine(benchOptions());
  Level level(engine);
  engine.runFrames(kWarmupFrames);
  auto renderer =
      eng::Renderer::offscreen(engine.assets, engine.fonts, static_cast<int>(state.range(0)));
  if (!renderer) {
    state.SkipWithError("no offscreen renderer");
    return;
  }
  renderer->render(engine.stage, {});
  const std::uint64_t news = bench::newCalls();
  for (auto _ : state) renderer->render(engine.stage, {});
  state.counters["allocs_per_frame"] =
      static_cast<double>(bench::newCalls() - news) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SoftwareRender)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
