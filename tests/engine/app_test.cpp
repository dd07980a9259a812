// The order of one frame, headless runs with replays, and the command line of the binary.
#include "engine/App.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "../support/Headless.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/input/Events.h"
#include "engine/input/Input.h"
#include "engine/input/Replay.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Platform.h"
#include "engine/system/Trace.h"
#include "engine/time/Clock.h"
#include "engine/time/Timers.h"
#include "engine/time/Tweens.h"
#include "lumidor/version.h"

namespace eng {
namespace {

using test::HeadlessEngine;

// Writes its own create and clean into the list a test hands it by reference, so scene changes
// land among the entries that the test's listeners push and their place in the order can be
// compared.
class ListScene : public Scene {
 public:
  explicit ListScene(std::vector<std::string>& out) : out_(out) {}
  void create(Group&, Group&) override { out_.push_back("create"); }
  void clean() override { out_.push_back("clean"); }

 private:
  std::vector<std::string>& out_;
};

// Each stage of the frame pushes one word onto the same list, so after a single runFrame the list
// is the order the stages ran in. Moving a stage inside the engine's frame shows up here as two
// swapped words.
TEST(EngineTest, OneFrameRunsInTheHouseOrder) {
  HeadlessEngine h;
  Engine& e = *h.engine;
  std::vector<std::string> order;
  e.scenes.registerScene("next", [&] { return std::make_unique<ListScene>(order); });

  Rect& pad = e.display.newRect(e.stage.sceneGroup(), 0, 0, 40, 40);
  pad.setTouchListener([&](const TouchEvent&) {
    order.push_back("input");
    return true;
  });
  // Both the timer and the tween below last 10 ms, shorter than one frame of the virtual clock
  // (1000 / 30, about 33.3 ms), so both are due within the first frame.
  e.timers.add(10, [&] { order.push_back("timer"); });
  Rect& slider = e.display.newRect(e.stage.sceneGroup(), 100, 0, 10, 10);
  TweenParams tp;
  tp.time = 10;
  tp.x = 200;
  tp.onComplete = [&](DisplayObject&) { order.push_back("tween"); };
  e.tweens.to(slider, tp);
  e.events.addEnterFrame([&] {
    // The frame count already reads 1 while the first frame's listeners run. The check keeps the
    // scene change to that frame should the test ever run more of them.
    if (e.frame() != 1) return;
    order.push_back("enterFrame");
    // Asked for in the middle of the frame, yet "create" is expected last: the change has to wait
    // until the physics step and its collision events are over, so that step still sees the old
    // scene's objects.
    e.scenes.gotoScene("next");
  });
  // Two overlapping bodies: Box2D reports their contact in the first step.
  Rect& floor = e.display.newRect(e.stage.persistent(), 200, 200, 100, 20);
  // Both rectangles are 20 high and their y differs by 10, so they overlap by 10 from the start
  // and no falling time is needed before they touch.
  Rect& box = e.display.newRect(e.stage.persistent(), 240, 190, 20, 20);
  BodyDef fixed;
  fixed.type = BodyType::Static;
  e.physics.addBody(floor, fixed);
  BodyDef moving;
  moving.type = BodyType::Dynamic;
  e.physics.addBody(box, moving);
  e.events.addCollision([&](const CollisionEvent& c) {
    // Other contact phases are left out, because an entry for them would break the exact list
    // compared below.
    if (c.phase == ContactPhase::Began) order.push_back("collision");
  });

  e.input.queueTouch(TouchPhase::Began, 20, 20, 1);
  e.runFrame();
  // "clean" is missing on purpose: the new scene is entered in this frame and not left again.
  EXPECT_EQ(order, (std::vector<std::string>{"input", "timer", "tween", "enterFrame", "collision",
                                             "create"}));
  EXPECT_EQ(e.frame(), 1u);
  EXPECT_EQ(e.scenes.currentName(), "next");
}

TEST(EngineTest, HeadlessRunFollowsTheReplayFrameByFrame) {
  test::TempDir files;
  // The lines cover the short forms as well. A touch without an id gets id 1, a tap on frame 4
  // becomes began on 4 and ended on 5, and a key without a phase goes down and up within its own
  // frame.
  test::writeFile(files / "r.replay",
                  "# a comment, then a blank line\n"
                  "\n"
                  "2 touch began 100 50\n"
                  "2 touch moved 110.5 55 # comments may follow\n"
                  "3 touch ended 120 60\n"
                  "4 tap 30 40\n"
                  "5 touch began 1 2 7\n"
                  "6 key back\n"
                  "7 key back down\n"
                  "8 key back up\n");
  HeadlessEngine h([&](EngineOptions& o) {
    o.replay = files / "r.replay";
    o.frames = 10;
    o.trace = files / "run.jsonl";
  });
  Engine& e = *h.engine;
  // Checked before running, since an engine whose replay failed to load returns 2 from run without
  // playing a frame, and the lists below would then fail for a less obvious reason.
  ASSERT_EQ(e.replayError(), "");
  std::vector<std::string> seen;
  e.events.addTouch([&](const TouchEvent& t) {
    std::ostringstream s;
    // The stream prints 110.5 as "110.5" and 55 as "55", so the expected strings carry no padded
    // zeros.
    s << e.frame() << ' ' << toString(t.phase) << ' ' << t.x << ' ' << t.y << ' ' << t.id;
    seen.push_back(s.str());
    return false;
  });
  e.events.addKey([&](const KeyEvent& k) {
    seen.push_back(std::to_string(e.frame()) + " key " + k.keyName +
                   (k.phase == KeyPhase::Down ? " down" : " up"));
    return false;
  });
  EXPECT_EQ(e.run(), 0);
  EXPECT_EQ(e.frame(), 10u);
  // Frame 5 has two sources: the end of frame 4's tap and its own "touch began 1 2 7". The release
  // carried over comes first, and the different ids keep the two touches apart.
  EXPECT_EQ(seen, (std::vector<std::string>{"2 began 100 50 1", "2 moved 110.5 55 1",
                                            "3 ended 120 60 1", "4 began 30 40 1",
                                            "5 ended 30 40 1", "5 began 1 2 7", "6 key back down",
                                            "6 key back up", "7 key back down", "8 key back up"}));
  // The trace can be asked in memory by event name as well as read from its file; the same ending
  // is looked up in both.
  const auto end = e.trace.named("end");
  ASSERT_EQ(end.size(), 1u);
  EXPECT_EQ(end[0]["status"], 0);
  EXPECT_EQ(end[0]["frame"], 10);
  // The trace file holds the same run, ending with the end.
  const std::string text = test::readFile(files / "run.jsonl");
  // A search in the raw text, not in parsed JSON, so it also fixes the order of the fields:
  // "frame" first, then "event".
  EXPECT_NE(text.find("{\"frame\":10,\"event\":\"end\""), std::string::npos);
}

// Steps are dropped by comparing their frame with the engine's current one, and the new list takes
// the place of the old one instead of being added to it.
TEST(EngineTest, AReplacedReplayPlaysOnlyWhatIsStillToCome) {
  HeadlessEngine h;
  Engine& e = *h.engine;
  std::vector<std::string> seen;
  e.events.addKey([&](const KeyEvent& k) {
    seen.push_back(std::to_string(e.frame()) + " " + k.keyName);
    return false;
  });
  const auto key = [](std::uint64_t frame, const char* name) {
    ReplayStep s;
    s.kind = ReplayStep::Kind::Key;
    s.frame = frame;
    s.name = name;
    return s;
  };
  e.replaceReplay({key(1, "one"), key(3, "two")});
  e.runFrames(2);
  // A fork taking another road from frame 2 on: what frames 1 and 2 had is not played again.
  e.replaceReplay({key(1, "one"), key(2, "three"), key(3, "four"), key(5, "five")});
  // Runs frames 3 to 6. From the new list "one" and "three" lie in the past and are dropped,
  // "four" plays on 3 and "five" on 5. The old list's "two", also due on frame 3, must not be
  // heard.
  e.runFrames(4);
  EXPECT_EQ(seen, (std::vector<std::string>{"1 one", "3 four", "5 five"}));
}

// With neither a frame limit nor a replay, a headless run has to stop by itself, or automated runs
// would hang. The test asks for at least 900 frames and leaves the exact number open.
TEST(EngineTest, HeadlessRunWithoutFramesStillEnds) {
  HeadlessEngine h;
  EXPECT_EQ(h.engine->run(), 0);
  EXPECT_GE(h.engine->frame(), 900u);
  HeadlessEngine quits;
  quits.engine->events.addEnterFrame([&] {
    if (quits.engine->frame() == 3) quits.engine->platform.quit();
  });
  EXPECT_EQ(quits.engine->run(), 0);
  EXPECT_EQ(quits.engine->frame(), 3u);  // the frame that asked still finished
}

TEST(EngineTest, AMalformedReplayLineNamesItsLineAndWhy) {
  struct Case {
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"x press left", "replay:1: expected a frame number, got 'x'"},
      {"# c\n\n0 press left", "replay:3: frames count from 1"},
      {"5 press left\n3 press left", "replay:2: frame 3 comes after frame 5"},
      {"1", "replay:1: missing action after the frame"},
      {"1 jump", "replay:1: unknown action 'jump' (press, release, touch, tap or key)"},
      {"1 press", "replay:1: press takes one control name"},
      {"1 release left right", "replay:1: release takes one control name"},
      {"1 touch pressed 1 2",
       "replay:1: bad touch phase 'pressed' (began, moved, ended or cancelled)"},
      {"1 touch began 1", "replay:1: touch takes a phase, x, y and an optional id"},
      {"1 touch began 1 2 0", "replay:1: bad touch id '0' (a whole number from 1)"},
      {"1 tap 1", "replay:1: tap takes x and y"},
      {"1 tap a 2", "replay:1: bad x 'a'"},
      {"1 tap 2 nan", "replay:1: bad y 'nan'"},
      {"1 key back sideways", "replay:1: key phase must be down or up, got 'sideways'"},
      {"-1 press left", "replay:1: expected a frame number, got '-1'"},
      // Frames end within an hour, so a run without --frames ends; echoes are quoted and cut.
      {"108001 press right",
       "replay:1: frame 108001 is past the last one a replay may name (108000, an hour)"},
      {"1000000000 press right",
       "replay:1: frame 1000000000 is past the last one a replay may name (108000, an hour)"},
      {"18446744073709551615 press right",
       "replay:1: frame 18446744073709551615 is past the last one a replay may name (108000, an "
       "hour)"},
      {"1 " + std::string(1000000, 'w'), "replay:1: unknown action '" + std::string(40, 'w') +
                                             "...' (press, release, touch, tap or key)"},
      {std::string("1 tap \0\x7f 2", 10), "replay:1: bad x '\\x00\\x7f'"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    test::writeFile(dir / "bad.replay", c.text + "\n");
    // A new engine for each case, so no replay or error left by one case can colour the next.
    HeadlessEngine h;
    std::string error;
    EXPECT_FALSE(h.engine->loadReplay(dir / "bad.replay", error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  HeadlessEngine h;
  EXPECT_FALSE(h.engine->loadReplay(dir / "missing.replay", error));
  // Compares the beginning alone, as the rest of the message may vary with the temporary folder
  // and the system.
  EXPECT_EQ(error.rfind("replay: cannot open ", 0), 0u) << error;
  // Only regular files of a sane size are replays; none of these blocks or reads for ever.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  // A file made of nothing but '#' is one long comment and so has no bad line in it. Its 2 MiB are
  // the one reason left to refuse it.
  test::writeFile(dir / "huge.replay", std::string(2 * 1024 * 1024, '#'));
  // Opening a FIFO that has no writer blocks, and /dev/zero never reaches an end, so a loader that
  // simply opened and read these would hang the test instead of failing it. The kind of file must
  // be found out first.
  for (const auto& [file, why] : std::vector<std::pair<std::filesystem::path, std::string>>{
           {dir.path(), "a folder"},
           {"/dev/zero", "a device"},
           {dir / "fifo", "a FIFO"},
           {dir / "huge.replay", "larger than"}}) {
    EXPECT_FALSE(h.engine->loadReplay(file, error)) << file;
    EXPECT_EQ(error.rfind("replay: cannot open ", 0), 0u) << error;
    EXPECT_NE(error.find(why), std::string::npos) << error;
  }

  // Named in the options: the run does not start and ends with status 2.
  test::writeFile(dir / "bad.replay", "1 press left\n2 hop\n");
  // The first line is valid and the second is not: one bad line is enough to refuse the whole
  // replay, and the good line before it is not played.
  HeadlessEngine bad([&](EngineOptions& o) { o.replay = dir / "bad.replay"; });
  EXPECT_EQ(bad.engine->replayError(),
            "replay:2: unknown action 'hop' (press, release, touch, tap or key)");
  EXPECT_EQ(bad.engine->run(), 2);
  EXPECT_EQ(bad.engine->frame(), 0u);
  // Even a run that never starts writes its "end" event, so a reader of the trace finds the status
  // there.
  EXPECT_EQ(bad.engine->trace.named("end").at(0)["status"], 2);
}

// A windowed run on SDL's dummy video driver, fed with SDL events as a player would make them.
TEST(EngineTest, WindowedRunMapsKeyboardAndMouseToControlsKeysAndTouches) {
  // The last argument, 0, keeps a driver the environment already names; the dummy one is a default
  // for machines without a screen or sound.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  {
    // With headless set to false this helper opens a window despite its name. The block around it
    // destroys the engine before SDL's video subsystem is shut down at the end of the test.
    HeadlessEngine h([](EngineOptions& o) {
      o.headless = false;
      o.frames = 4;
    });
    Engine& e = *h.engine;
    std::vector<std::string> seen;
    Rect& right = e.display.newRect(e.stage.sceneGroup(), 400, 260, 60, 50);
    // Presses that reach the control through its keys show up here as touches on the rectangle,
    // and the expected list has no general "touch" line for them.
    right.setTouchListener([&](const TouchEvent& t) {
      seen.push_back(std::string("right ") + toString(t.phase));
      return true;
    });
    e.input.bindControl("right", right);
    e.events.addTouch([&](const TouchEvent& t) {
      std::ostringstream s;
      // Mouse positions arrive in window pixels and are halved into content units: (500, 330)
      // becomes (250, 165). Rounding keeps a tiny scaling error out of the compared text.
      s << "touch " << toString(t.phase) << ' ' << std::lround(t.x) << ' ' << std::lround(t.y)
        << ' ' << t.id;
      seen.push_back(s.str());
      return false;
    });
    e.events.addKey([&](const KeyEvent& k) {
      seen.push_back("key " + k.keyName + (k.phase == KeyPhase::Down ? " down" : " up"));
      return false;
    });

    auto key = [](SDL_Scancode sc, bool down) {
      SDL_Event ev{};
      ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      // Only the scancode is filled in, so the bindings have to go by the key's place on the
      // keyboard and not by the letter it types.
      ev.key.keysym.scancode = sc;
      SDL_PushEvent(&ev);
    };
    auto mouse = [](Uint32 type, int x, int y) {
      SDL_Event ev{};
      ev.type = type;
      // Motion and button events keep their coordinates in different members of the SDL_Event
      // union, so x and y must go into the one that matches the type.
      if (type == SDL_MOUSEMOTION) {
        ev.motion.x = x;
        ev.motion.y = y;
      } else {
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.x = x;
        ev.button.y = y;
      }
      SDL_PushEvent(&ev);
    };
    key(SDL_SCANCODE_RIGHT, true);
    key(SDL_SCANCODE_D, true);  // a second key on the same control: one press
    // D still holds the control, so this gives "key right up" but no "right ended" yet.
    key(SDL_SCANCODE_RIGHT, false);
    key(SDL_SCANCODE_ESCAPE, true);
    key(SDL_SCANCODE_ESCAPE, false);
    mouse(SDL_MOUSEBUTTONDOWN, 480, 320);  // the window is 960 x 640: content (240, 160)
    mouse(SDL_MOUSEMOTION, 500, 330);
    mouse(SDL_MOUSEBUTTONUP, 500, 330);
    key(SDL_SCANCODE_D, false);  // the last key on the control lets go

    EXPECT_EQ(e.run(), 0);
    // Keys go through the bindings as a replay's do: the listeners hear each key by its bound
    // name, and the control is held from the first key's down to the last key's up.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"key right down", "right began", "key right down",
                                        "key right up", "key back down", "key back up",
                                        "touch began 240 160 1", "touch moved 250 165 1",
                                        "touch ended 250 165 1", "key right up", "right ended"}));
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The window losing the focus is a key to the game, unless a --replay plays the player's part:
// then nothing of it reaches the game (two replays in two windows both play on).
TEST(EngineTest, AWindowLosingTheFocusPausesOnlyThePlayersOwnRun) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  test::TempDir dir;
  // The replay's only step is due on frame 100 and the run lasts 4 frames. A replay is therefore
  // loaded without playing anything, and a key heard during the run can have come from the window
  // alone.
  test::writeFile(dir / "later.replay", "100 key x\n");
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay" : "player");
    HeadlessEngine h([&](EngineOptions& o) {
      o.headless = false;
      o.frames = 4;
      if (replay) o.replay = dir / "later.replay";
    });
    Engine& e = *h.engine;
    int lost = 0;
    e.events.addKey([&](const KeyEvent& k) {
      if (k.keyName == "focus_lost" || k.input == "focus_lost") ++lost;
      return false;
    });
    for (Uint8 what : {SDL_WINDOWEVENT_FOCUS_GAINED, SDL_WINDOWEVENT_FOCUS_LOST}) {
      SDL_Event ev{};
      ev.type = SDL_WINDOWEVENT;
      ev.window.event = what;
      SDL_PushEvent(&ev);
    }
    EXPECT_EQ(e.run(), 0);
    // One lost event is expected to bring two key events, as a key with no phase in a replay
    // brings a down and an up. Gaining the focus first must not add to the count.
    EXPECT_EQ(lost, replay ? 0 : 2);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The pointer is in the way of a player on keys or a pad; the mouse moving brings it back.
TEST(EngineTest, TheMousePointerHidesForKeysAndPadsAndShowsWhenTheMouseMoves) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_RIGHT;
  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event mouse{};
  mouse.type = SDL_MOUSEMOTION;
  mouse.motion.x = 100;
  mouse.motion.y = 80;
  SDL_Event finger = mouse;  // SDL's mouse copy of a finger is not the mouse
  finger.motion.which = SDL_TOUCH_MOUSEID;
  struct Case {
    const char* what;
    std::vector<SDL_Event> events;
    int shown;
  };
  // The last device used decides: a key followed by the mouse leaves the pointer shown, the mouse
  // followed by a pad leaves it hidden. With no input it stays as it was.
  const Case cases[] = {{"nothing", {}, SDL_ENABLE},
                        {"a key", {key}, SDL_DISABLE},
                        {"a pad button", {pad}, SDL_DISABLE},
                        {"a key, then the mouse", {key, mouse}, SDL_ENABLE},
                        {"a key, then a finger", {key, finger}, SDL_DISABLE},
                        {"the mouse, then a pad", {mouse, pad}, SDL_DISABLE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Whether the pointer is shown is one SDL setting for the whole process, so each case starts
    // from a shown pointer and the test puts it back at the end.
    SDL_ShowCursor(SDL_ENABLE);
    HeadlessEngine h([&](EngineOptions& o) {
      o.headless = false;
      o.frames = 4;
    });
    // Takes a copy because SDL_PushEvent wants a pointer to a non-const event, and the cases are
    // const.
    for (SDL_Event e : c.events) SDL_PushEvent(&e);
    EXPECT_EQ(h.engine->run(), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), c.shown);
  }
  SDL_ShowCursor(SDL_ENABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The game speed stretches a window's frames in real time, and leaves the virtual clock and a
// headless run alone. Lower bounds only: a busy machine only makes a run slower.
TEST(EngineTest, TheGameSpeedPacesAWindowsFramesAndNeverAHeadlessRun) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  using Wall = std::chrono::steady_clock;
  // Returns the real seconds spent in run and hands back the virtual clock through clockMs, so one
  // call gives both times to compare. Timing starts once the engine exists, which keeps opening
  // the window out of the measurement.
  auto seconds = [](bool headless, int speed, std::uint64_t frames, double& clockMs) {
    HeadlessEngine h([&](EngineOptions& o) {
      o.headless = headless;
      o.frames = frames;
      o.gameSpeed = speed;
    });
    EXPECT_EQ(h.engine->gameSpeed(), speed);
    const auto start = Wall::now();
    EXPECT_EQ(h.engine->run(), 0);
    clockMs = h.engine->clock.now();
    return std::chrono::duration<double>(Wall::now() - start).count();
  };
  double clockMs = 0;
  // 20 frames at half speed: 19 waits of 1/15 s after the first frame, drawn at once.
  EXPECT_GE(seconds(false, 50, 20, clockMs), 19.0 / 15.0 - 0.02);
  EXPECT_NEAR(clockMs, 20 * 1000.0 / 30.0, 1e-6);  // the game's time is that of full speed
  // Headless, 90 frames at half speed would take 6 s if they were paced.
  EXPECT_LT(seconds(true, 50, 90, clockMs), 3.0);
  EXPECT_NEAR(clockMs, 90 * 1000.0 / 30.0, 1e-6);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);

  HeadlessEngine h;
  // The setter pulls values into its range instead of refusing them: 3 rises to the slowest speed
  // and 250 falls to 100. The command line is stricter and rejects such numbers.
  h.engine->setGameSpeed(3);
  EXPECT_EQ(h.engine->gameSpeed(), Engine::kSlowestSpeed);
  h.engine->setGameSpeed(250);
  EXPECT_EQ(h.engine->gameSpeed(), 100);
}

// A benchmark reads from the trace when the first frame was shown, however short the run.
TEST(EngineTest, AWindowedRunTracesItsFirstFrameShownOnceEvenInOneFrame) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // A run of one frame would miss the event if it were written at the start of the following
  // frame; a run of three would show it repeated if it were written per frame.
  for (std::uint64_t frames : {1u, 3u}) {
    SCOPED_TRACE(frames);
    test::TempDir dir;
    HeadlessEngine h([&](EngineOptions& o) {
      o.headless = false;
      o.frames = frames;
      o.trace = dir / "t.jsonl";
    });
    EXPECT_EQ(h.engine->run(), 0);
    // Read while the engine is still alive, so run must have got the whole trace into the file by
    // the time it returns.
    std::ifstream in(dir / "t.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
      names.push_back(nlohmann::json::parse(line).value("event", ""));
    }
    EXPECT_EQ(std::count(names.begin(), names.end(), "shown"), 1);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), "end");
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A null second value means no driver was asked for. "offscreen" and "dummy" pass when they were
// named themselves, and are refused when SDL fell back to them, even if another driver such as x11
// was asked for. A real driver passes although it differs from the one asked for.
TEST(EngineTest, OnlyAStandInVideoDriverNobodyAskedForIsRefused) {
  struct Case {
    const char* driver;
    const char* asked;
    bool refused;
  };
  for (const Case& c : {Case{"x11", nullptr, false}, Case{"wayland", "x11", false},
                        Case{"offscreen", nullptr, true}, Case{"dummy", nullptr, true},
                        Case{"offscreen", "x11", true}, Case{"dummy", "dummy", false},
                        Case{"offscreen", "offscreen", false}}) {
    // The message prints "-" for a null driver name, since streaming a null C string is undefined.
    EXPECT_EQ(Engine::standInDriver(c.driver, c.asked), c.refused)
        << c.driver << " " << (c.asked ? c.asked : "-");
  }
}

// ---- The binary

struct RunResult {
  // The exit code, or -1 when the program did not exit normally, for example when a signal ended
  // it.
  int status;
  std::string out, err;
};

// Runs the game through the shell with both outputs sent to files, which are read into the result
// before the temporary folder goes away. The arguments are pasted in as they are, so callers quote
// paths themselves and may use shell syntax such as $(printf ...).
RunResult runGame(const std::string& args) {
  test::TempDir dir;
  const std::string cmd = std::string("'") + LUMIDOR_GAME_BINARY + "' " + args + " >'" +
                          (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  // std::system gives back a wait status, not the exit code, so it has to be decoded with the WIF
  // macros.
  const int raw = std::system(cmd.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::readFile(dir / "out"),
          test::readFile(dir / "err")};
}

TEST(MainTest, ABadCommandLineExitsTwoWithOneLineNamingIt) {
  struct Case {
    std::string args;
    std::string line;
  };
  // Echoed words are cut at 40 characters: "--" and 38 of the x's, then "...". The frame limit is
  // 86400 s times 30, or 2592000, so 2592001 is the first number refused. The printf case puts a
  // real control byte into the argument, which must come back as the visible text \x01.
  const Case cases[] = {
      {"--bogus", "lumidor: unknown flag '--bogus'"},
      {"--headless --frames x", "lumidor: bad value for --frames: 'x'"},
      {"--frames -3", "lumidor: bad value for --frames: '-3'"},
      {"--seed 12abc", "lumidor: bad value for --seed: '12abc'"},
      {"--screenshot 10-shot.png", "lumidor: bad value for --screenshot: '10-shot.png'"},
      {"--screenshot 0:shot.png", "lumidor: bad value for --screenshot: '0:shot.png'"},
      {"--screenshot 10:shot.bmp", "lumidor: bad value for --screenshot: '10:shot.bmp'"},
      {"--trace", "lumidor: missing value for --trace"},
      {"stray", "lumidor: unexpected argument 'stray'"},
      // The game speed is one of the steps the settings screen offers.
      {"--game-speed 45", "lumidor: bad value for --game-speed: '45' (50 to 100 in steps of 10)"},
      {"--game-speed 110", "lumidor: bad value for --game-speed: '110' (50 to 100 in steps of 10)"},
      {"--game-speed=0", "lumidor: bad value for --game-speed: '0' (50 to 100 in steps of 10)"},
      {"--game-speed 50%", "lumidor: bad value for --game-speed: '50%' (50 to 100 in steps of 10)"},
      {"--game-speed", "lumidor: missing value for --game-speed"},
      // Past a day of frames, and words echoed cut and escaped, never raw.
      {"--headless --frames 2592001",
       "lumidor: bad value for --frames: '2592001' (at most a day of frames)"},
      {"--frames 18446744073709551615",
       "lumidor: bad value for --frames: '18446744073709551615' (at most a day of frames)"},
      {"--" + std::string(100000, 'x'),
       "lumidor: unknown flag '--" + std::string(38, 'x') + "...'"},
      {"\"$(printf 'st\\001ray')\"", "lumidor: unexpected argument 'st\\x01ray'"},
      // "--" ends the options: what follows is an argument, even a flag's name.
      {"-- --help", "lumidor: unexpected argument '--help'"},
      {"--headless -- --frames 5", "lumidor: unexpected argument '--frames'"},
  };
  for (const auto& c : cases) {
    const auto r = runGame(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    // Each line ends by saying where the options are told.
    EXPECT_EQ(r.err, c.line + " (see lumidor --help)\n") << c.args;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST(MainTest, HelpAndVersionExitZero) {
  const auto help = runGame("--help");
  EXPECT_EQ(help.status, 0);
  // Looks for the flag names alone, which leaves the wording and layout of the help free to
  // change.
  for (const char* flag : {"--headless", "--frames", "--data-dir", "--scene", "--replay",
                           "--screenshot", "--trace", "--seed", "--debug-bodies", "--version"}) {
    EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
  }
  // A closing "--" with nothing after it adds no argument and must not change the outcome.
  for (const char* args : {"--version", "--version --"}) {
    const auto version = runGame(args);
    EXPECT_EQ(version.status, 0) << args;
    EXPECT_EQ(version.out, std::string("lumidor ") + LUMIDOR_VERSION + "\n") << args;
    EXPECT_EQ(version.err, "") << args;
  }
}

TEST(MainTest, HeadlessRunsWriteTheTraceAndBadReplaysExitTwo) {
  test::TempDir dir;
  // Keeps the game's data inside the temporary folder, away from the player's own, and is quoted
  // here because runGame passes it to the shell unchanged.
  const std::string data = "--data-dir '" + (dir / "docs").string() + "'";
  const auto ok = runGame("--headless --frames 5 --seed 9 " + data + " --trace '" +
                          (dir / "t.jsonl").string() + "'");
  EXPECT_EQ(ok.status, 0) << ok.err;
  std::istringstream lines(test::readFile(dir / "t.jsonl"));
  std::vector<nlohmann::json> events;
  // A line that is not valid JSON makes parse throw, which fails the test, so this also checks
  // that the trace is one whole object per line.
  for (std::string l; std::getline(lines, l);) events.push_back(nlohmann::json::parse(l));
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.front()["event"], "start");
  EXPECT_EQ(events.front()["seed"], 9);
  EXPECT_EQ(events.back()["event"], "end");
  EXPECT_EQ(events.back()["status"], 0);
  EXPECT_EQ(events.back()["frame"], 5);

  test::writeFile(dir / "bad.replay", "3 tap 10\n");
  const auto bad =
      runGame("--headless " + data + " --replay '" + (dir / "bad.replay").string() + "'");
  EXPECT_EQ(bad.status, 2);
  // The 1 is the line in the file, not the frame, which is 3 here. Replay errors are printed as
  // they are, without the "lumidor:" prefix and the hint about --help that bad flags get.
  EXPECT_EQ(bad.err, "replay:1: tap takes x and y\n");

  const auto scene = runGame("--headless --frames 2 " + data + " --scene noSuchScene");
  EXPECT_EQ(scene.status, 2);
  // An unknown scene ends with 2 like the other bad input, but only part of its message is fixed
  // here.
  EXPECT_NE(scene.err.find("unknown scene 'noSuchScene'"), std::string::npos);
}

}  // namespace
}  // namespace eng
