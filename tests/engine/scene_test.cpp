/*
 * Drives scene changes through a real stage, events, input, timers and tweens, with no window or
 * renderer, and checks what a change runs, drops and leaves alone. The fixture registers factories
 * by name; a test asks for a scene with gotoScene, which leaves a request pending, and
 * applyPendingChange then carries it out. The scenes write to a log shared with the fixture, so
 * one comparison of that log proves both which callbacks ran and in what order. Later tests cover
 * physics bodies, listeners, focus, the fade and scheduled work. What is set up before the first
 * scene belongs to the run and is checked separately from what a scene owns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Trace.h"
#include "engine/time/Clock.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"

namespace eng {
namespace {

using Log = std::vector<std::string>;

/// A scene that logs its life and builds whatever `build` says.
class TestScene : public Scene {
 public:
  using Build = std::function<void(Group& group, Group& overlay)>;
  TestScene(std::string name, Log& log, Build build, std::function<void()> cleanup)
      : name_(std::move(name)), log_(log), build_(std::move(build)), cleanup_(std::move(cleanup)) {}
  // The log line is written before the build callback runs, so anything the callback logs or
  // requests comes after it.
  void create(Group& group, Group& overlay) override {
    log_.push_back(name_ + ".create");
    if (build_) build_(group, overlay);
  }
  void clean() override {
    log_.push_back(name_ + ".clean");
    if (cleanup_) cleanup_();
  }

 private:
  std::string name_;
  // Refers to the fixture's log, which is declared before the scene manager and so is destroyed
  // after it.
  Log& log_;
  Build build_;
  std::function<void()> cleanup_;
};

class SceneTest : public ::testing::Test {
 protected:
  // The factory keeps its own copies of the name and callbacks and makes a new TestScene on each
  // call, so a scene can be entered more than once.
  void add(const std::string& name, TestScene::Build build = {},
           std::function<void()> cleanup = {}) {
    scenes.registerScene(name, [this, name, build, cleanup] {
      return std::make_unique<TestScene>(name, log, build, cleanup);
    });
  }
  // Steps 1 to 5 of a frame, as far as scenes care.
  void frame() {
    // The order matters: a change asked for by an input listener is already pending when the
    // enter-frame listeners run, and is applied at the end of the same frame.
    input.deliver();
    events.dispatchEnterFrame();
    scenes.applyPendingChange();
  }

  PhysicsWorld physics;  // outlives the stage, whose objects hold bodies
  Trace trace;
  Stage stage;
  Events events;
  Input input{stage, events};
  Clock clock;
  Timers timers{clock};
  Tweens tweens{clock};
  Log log;
  Log console;
  // Declared last because it holds the other members: they are built before it and destroyed after
  // it.
  SceneManager scenes{stage, events, timers, tweens, input, trace, [this](const std::string& line) {
                        console.push_back(line);
                      }};
};

TEST_F(SceneTest, ChangeHappensOnlyAtTheChangeStepCleanFirst) {
  add("a");
  add("b");
  EXPECT_TRUE(scenes.has("a"));
  EXPECT_FALSE(scenes.has("c"));
  EXPECT_TRUE(scenes.gotoScene("a"));
  EXPECT_TRUE(scenes.changePending());
  EXPECT_EQ(scenes.current(), nullptr);
  EXPECT_TRUE(log.empty());
  scenes.applyPendingChange();
  EXPECT_EQ(scenes.currentName(), "a");
  EXPECT_FALSE(scenes.changePending());
  scenes.gotoScene("b");
  // A whole enter-frame dispatch passes with the request pending, and still neither a's clean nor
  // b's create has run.
  events.dispatchEnterFrame();
  EXPECT_EQ(log, Log{"a.create"});
  scenes.applyPendingChange();
  EXPECT_EQ(log, (Log{"a.create", "a.clean", "b.create"}));
  EXPECT_EQ(scenes.currentName(), "b");
  scenes.applyPendingChange();  // nothing pending: nothing happens
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(SceneTest, SecondRequestInAFrameReplacesTheFirst) {
  add("a");
  add("b");
  scenes.gotoScene("a");
  scenes.gotoScene("b", SceneEffect::Fade);
  scenes.applyPendingChange();
  EXPECT_EQ(log, Log{"b.create"});
  // The replaced request leaves no trace record either: a was never entered.
  ASSERT_EQ(trace.named("scene").size(), 1u);
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndChangesNothing) {
  add("a");
  add("b");
  scenes.gotoScene("a");
  scenes.applyPendingChange();
  scenes.gotoScene("b");
  EXPECT_FALSE(scenes.gotoScene("mundo01.fase99"));
  EXPECT_EQ(console, Log{"unknown scene: mundo01.fase99"});
  scenes.applyPendingChange();  // the earlier request still stands
  EXPECT_EQ(scenes.currentName(), "b");
  EXPECT_FALSE(scenes.gotoScene("nowhere"));
  EXPECT_FALSE(scenes.changePending());
  scenes.applyPendingChange();
  EXPECT_EQ(scenes.currentName(), "b");
  EXPECT_EQ(log, (Log{"a.create", "a.clean", "b.create"}));
}

TEST_F(SceneTest, LeavingRemovesGroupOverlayAndEveryBody) {
  // These refs read null once their objects are gone, so the test can look at them after the
  // change without touching freed memory.
  Ref<DisplayObject> wall, hud, stray;
  add("level", [&](Group& group, Group& overlay) {
    Rect& w = group.add<Rect>(0, 300, 480, 20);
    physics.addBody(w, {});
    Group& nested = group.add<Group>();
    BodyDef dyn;
    dyn.type = BodyType::Dynamic;
    physics.addBody(nested.add<Rect>(100, 100, 10, 10), dyn);
    Rect& pause = overlay.add<Rect>(440, 0, 40, 40);
    physics.addBody(pause, {});
    stray = &stage.sceneLayer().add<Rect>(0, 0, 5, 5);  // put straight into the layer
    wall = &w;
    hud = &pause;
  });
  add("menu");
  Rect& edge = stage.persistent().add<Rect>(-10, 0, 10, 320);  // belongs to the run
  physics.addBody(edge, {});
  scenes.gotoScene("level");
  scenes.applyPendingChange();
  // Four bodies: the wall, the rect in the nested group, the pause rect in the overlay and the
  // run's edge.
  ASSERT_EQ(physics.bodies().size(), 4u);
  scenes.gotoScene("menu");
  scenes.applyPendingChange();
  EXPECT_EQ(wall.get(), nullptr);
  EXPECT_EQ(hud.get(), nullptr);
  EXPECT_EQ(stray.get(), nullptr);
  // Three of the four bodies went with their owners, the nested one included; checking the owner
  // shows that the survivor is the edge.
  ASSERT_EQ(physics.bodies().size(), 1u);
  EXPECT_EQ(&physics.bodies()[0]->owner(), &edge);
  EXPECT_EQ(stage.sceneGroup().numChildren(), 0);
  EXPECT_EQ(stage.overlay().numChildren(), 0);
  EXPECT_EQ(stage.sceneLayer().numChildren(), 2);
  physics.frame([](const CollisionEvent&) {});  // the world is still sound
}

TEST_F(SceneTest, OutgoingSceneHearsNothingOnceTheChangeIsAsked) {
  ListenerId levelFrame = 0;
  add(
      "level",
      [&](Group& group, Group&) {
        levelFrame = events.addEnterFrame([&] { log.push_back("level.frame"); });
        events.addKey([&](const KeyEvent&) {
          log.push_back("level.key");
          scenes.gotoScene("menu");
          return false;
        });
        Rect& button = group.add<Rect>(0, 0, 100, 100);
        button.setTouchListener([&](const TouchEvent&) {
          log.push_back("level.button");
          return true;
        });
      },
      [&] { events.removeAll(); });
  add("menu", [&](Group&, Group&) { events.addEnterFrame([&] { log.push_back("menu.frame"); }); });
  events.addEnterFrame([&] { log.push_back("run.frame"); });  // before any scene: epoch 0
  scenes.gotoScene("level");
  frame();
  log.clear();
  input.queueKey("back", KeyPhase::Down);  // asks for the change...
  input.queueKey("back", KeyPhase::Up);    // ...so this one finds nobody of the level
  input.queueTouch(TouchPhase::Began, 10, 10, 1);
  frame();
  // The Down key logs level.key and makes the change pending. The Up key and the touch then reach
  // no level listener, level.frame stays silent while run.frame is heard, and the change step adds
  // the clean and the create.
  EXPECT_EQ(log, (Log{"level.key", "run.frame", "level.clean", "menu.create"}));
  // The level's clean dropped every listener, the run's one among them, as the game does.
  log.clear();
  frame();
  // The menu's listener survives because create runs after the level's clean has called removeAll.
  EXPECT_EQ(log, Log{"menu.frame"});
  EXPECT_NE(levelFrame, 0u);
}

TEST_F(SceneTest, RunListenersKeepHearingDuringAChange) {
  add("a", [&](Group&, Group&) { events.addEnterFrame([&] { log.push_back("a.frame"); }); });
  add("b");
  events.addEnterFrame([&] { log.push_back("run.frame"); });
  scenes.gotoScene("a");
  frame();
  log.clear();
  scenes.gotoScene("b");
  // The change is left unapplied on purpose: a is still the current scene and its listener still
  // registered, yet a pending request is enough to silence it.
  events.dispatchEnterFrame();
  EXPECT_EQ(log, Log{"run.frame"});
}

TEST_F(SceneTest, ChangeDropsControlsAndFocusAndTracesTheRecord) {
  add("menu", [&](Group& group, Group&) {
    Rect& play = group.add<Rect>(200, 100, 80, 40);
    play.setTouchListener([](const TouchEvent&) { return true; });
    input.bindControl("jump", play);
  });
  add("splash");
  scenes.gotoScene("menu", SceneEffect::Fade, nlohmann::json{{"actualPhase", "mundo01.fase1"}});
  scenes.applyPendingChange();
  input.moveFocus(1, 0);
  input.deliver();
  // Focus and control must both be set here, or the checks after the change would pass without
  // proving anything.
  ASSERT_NE(input.focused(), nullptr);
  ASSERT_TRUE(input.hasControl("jump"));
  scenes.gotoScene("splash");
  scenes.applyPendingChange();
  EXPECT_EQ(input.focused(), nullptr);
  EXPECT_FALSE(input.hasControl("jump"));

  const auto traced = trace.named("scene");
  ASSERT_EQ(traced.size(), 2u);
  EXPECT_EQ(traced[0]["name"], "menu");
  EXPECT_EQ(traced[0]["record"], (nlohmann::json{{"actualPhase", "mundo01.fase1"}}));
  EXPECT_EQ(traced[0]["effect"], "fade");
  EXPECT_EQ(traced[1]["name"], "splash");
  // A change asked for without a record or an effect is traced with nulls for both.
  EXPECT_TRUE(traced[1]["record"].is_null());
  EXPECT_TRUE(traced[1]["effect"].is_null());
}

TEST_F(SceneTest, FadeFallsFromOneToZeroOver300Ms) {
  add("a");
  add("b");
  EXPECT_EQ(scenes.fadeAlpha(), 0.0f);
  scenes.gotoScene("a", SceneEffect::Fade);
  scenes.applyPendingChange();
  EXPECT_EQ(scenes.fadeAlpha(), 1.0f);
  for (int i = 0; i < 8; ++i) scenes.advanceFade(Clock::kFrameMs);
  // Eight frames of 33.33 ms make 266.67 ms, which leaves 33.33 of 300, or 1/9.
  EXPECT_NEAR(scenes.fadeAlpha(), 1.0f / 9, 1e-5);
  scenes.advanceFade(Clock::kFrameMs);  // the ninth frame: 300 ms
  EXPECT_NEAR(scenes.fadeAlpha(), 0.0f, 1e-5);
  // A step far past the end must stop at zero and not turn the alpha negative.
  scenes.advanceFade(1000);
  EXPECT_EQ(scenes.fadeAlpha(), 0.0f);
  scenes.gotoScene("b", SceneEffect::Fade);
  scenes.applyPendingChange();
  scenes.gotoScene("a");  // a plain change ends a fade at once
  scenes.applyPendingChange();
  EXPECT_EQ(scenes.fadeAlpha(), 0.0f);
}

TEST_F(SceneTest, RequestFromCleanIsIgnoredAndFromCreateWaitsAFrame) {
  // The clean of a runs while the change to b is being applied. If its request counted, a would be
  // entered again in place of c.
  add("a", {}, [&] { scenes.gotoScene("a"); });
  add("b", [&](Group&, Group&) { scenes.gotoScene("c"); });
  add("c");
  scenes.gotoScene("a");
  scenes.applyPendingChange();
  scenes.gotoScene("b");
  scenes.applyPendingChange();
  EXPECT_EQ(scenes.currentName(), "b");
  EXPECT_TRUE(scenes.changePending());  // b's redirect
  scenes.applyPendingChange();
  EXPECT_EQ(scenes.currentName(), "c");
  // Each scene is created once, and b is cleaned like any other scene although it redirected at
  // once.
  EXPECT_EQ(log, (Log{"a.create", "a.clean", "b.create", "b.clean", "c.create"}));
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Timers and tweens belong to the scene that started them: a change of scene drops them with
// the scene object, so nothing of it runs later (the run's own, started before any scene, go
// on).
TEST_F(SceneTest, NothingAStartedSceneLeftRunningOutlivesIt) {
  // Reports its own lifetime through a flag in the test body. The destructor writes to that flag,
  // so the scene has to be destroyed before the test returns; the change to b does that.
  struct Starter : Scene {
    Starter(Timers& timers, Tweens& tweens, bool& alive)
        : timers_(timers), tweens_(tweens), alive_(alive) {
      alive_ = true;
    }
    ~Starter() override { alive_ = false; }
    void create(Group& group, Group&) override {
      // This callback and the tween's capture the scene itself, so running either after the scene
      // is destroyed would use a dead object.
      timers_.add(50, [this] { fired = alive_; });
      Rect& box = group.add<Rect>(0, 0, 10, 10);
      TweenParams p;
      p.time = 50;
      p.x = 100;
      p.onComplete = [this](DisplayObject&) { fired = alive_; };
      tweens_.to(box, std::move(p));
    }
    void clean() override {}
    Timers& timers_;
    Tweens& tweens_;
    bool& alive_;
    bool fired = false;
  };
  int runTicks = 0;
  timers.add(
      20, [&] { ++runTicks; }, 0);  // the run's own, before any scene
  bool alive = false;
  scenes.registerScene("a", [&] { return std::make_unique<Starter>(timers, tweens, alive); });
  add("b");
  scenes.gotoScene("a");
  scenes.applyPendingChange();
  ASSERT_TRUE(alive);
  // The run's 20 ms timer and the scene's 50 ms one.
  EXPECT_EQ(timers.activeCount(), 2u);
  EXPECT_EQ(tweens.activeCount(), 1u);
  scenes.gotoScene("b");
  scenes.applyPendingChange();
  EXPECT_FALSE(alive);
  EXPECT_EQ(timers.activeCount(), 1u);
  EXPECT_EQ(tweens.activeCount(), 0u);
  // Ten frames are about 333 ms, well past the 50 ms at which the scene's timer and tween were
  // due. The clock moves first, since timers and tweens are built on it.
  for (int i = 0; i < 10; ++i) {
    clock.advanceFrame();
    timers.update();
    tweens.update();
  }
  EXPECT_GT(runTicks, 0);
}

}  // namespace
}  // namespace eng
