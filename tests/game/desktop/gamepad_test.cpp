// A gamepad through SDL's own input path (a virtual pad, headless): plugged in mid-level it
// steers at once, the stick's dead zone is the player's, unplugging it pauses, and it shakes on
// a death and a win.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "../mundo01/levelFixture.h"
#include "engine/input/SdlInput.h"
#include "engine/render/Renderer.h"
#include "game/desktop/settings/Settings.h"
#include "support/VirtualPad.h"

namespace lumidor::test {
namespace {

using eng::test::VirtualPad;

class PadRun {
 public:
  /// Boots into level 1 with `settingsFile` as "settings.json" (none when empty) and opens the
  /// window's devices as a windowed run does.
  void start(const std::string& settingsFile = "", const std::string& replay = "") {
    if (!settingsFile.empty()) t.write(kSettingsFile, settingsFile);
    if (!replay.empty()) {
      std::string error;
      ASSERT_TRUE(t.engine().loadReplay(replayFile(replay), error)) << error;
    }
    t.boot("mundo01.fase1");
    renderer_ = eng::Renderer::offscreen(t.engine().assets, t.engine().fonts, 1);
    t.engine().sdlInput().open(t.engine());
  }
  /// SDL's events, then one frame, as the window's loop does.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      t.engine().sdlInput().pump(t.engine(), *renderer_);
      t.frames(1);
    }
  }
  float heroX() {
    auto* level = dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
    return level && level->hero() ? level->hero()->x() : -1;
  }
  bool paused() { return t.game().displayInfo.overlayShown(); }
  nlohmann::json rumbles() {
    nlohmann::json all = nlohmann::json::array();
    for (const auto& e : t.trace("rumble")) all.push_back(e);
    return all;
  }

  TestGame t;
  std::unique_ptr<eng::Renderer> renderer_;
};

TEST(Gamepad, APadPluggedInMidLevelSteersAtOnce) {
  PadRun r;
  r.start();
  r.frames(30);
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  r.frames(1);
  const float before = r.heroX();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  r.frames(15);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
  r.frames(1);
  EXPECT_GT(r.heroX(), before + 20);
  EXPECT_FALSE(r.paused());
}

// The stick counts past the player's dead zone, not before.
TEST(Gamepad, TheStickMovesTheHeroOnlyPastTheDeadZone) {
  struct Case {
    int deadZone;  // percent, in the settings
    double lean;   // of the stick's reach
    bool moves;
  };
  for (const Case c : {Case{35, 0.30, false}, Case{35, 0.40, true}, Case{20, 0.30, true},
                       Case{60, 0.55, false}, Case{10, 0.15, true}}) {
    SCOPED_TRACE(testing::Message() << c.deadZone << " % at " << c.lean);
    PadRun run;
    run.start(R"({"stickDeadZone":)" + std::to_string(c.deadZone) + "}");
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    run.frames(20);
    const float before = run.heroX();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(c.lean * 32767));
    run.frames(15);
    EXPECT_EQ(run.heroX() > before + 20, c.moves) << run.heroX() - before;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    run.frames(1);
  }
}

TEST(Gamepad, UnpluggingThePadPausesTheLevelWhateverTheFocusSetting) {
  PadRun r;
  r.start(R"({"pauseOnFocusLoss":false})");
  VirtualPad pad;
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  r.frames(20);
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  r.frames(5);
  r.t.engine().windowFocusLost();  // the player turned it off: playing on
  r.frames(2);
  EXPECT_FALSE(r.paused());
  pad.unplug();
  r.frames(2);
  EXPECT_TRUE(r.paused());
  const float x = r.heroX();
  r.frames(10);
  EXPECT_FLOAT_EQ(r.heroX(), x);  // the held d-pad let go with the pad
}

TEST(Gamepad, LosingTheWindowPausesWhileTheSettingIsOn) {
  PadRun r;
  r.start();
  r.frames(20);
  r.t.engine().windowFocusLost();
  r.frames(2);
  EXPECT_TRUE(r.paused());
}

// A fall or a win in level 1 shakes the pad once; with rumble off, or on a pad without motors,
// nothing.
TEST(Gamepad, ADeathOrAWinShakesAPadThatCan) {
  struct Case {
    const char* settings;
    const char* replay;
    bool motors;
    int shaken;  // rumble calls the pad got
    int traced;  // pads the trace says shook
  };
  for (const Case c : {Case{"", "fase1-fall", true, 1, 1}, Case{"", "fase1-win", true, 1, 1},
                       Case{R"({"rumble":false})", "fase1-fall", true, 0, -1},
                       Case{"", "fase1-fall", false, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.replay << c.settings << (c.motors ? " motors" : ""));
    PadRun run;
    run.start(c.settings, c.replay);
    VirtualPad pad(c.motors);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    ASSERT_TRUE(run.t.runUntil(
        [&] {
          run.t.engine().sdlInput().pump(run.t.engine(), *run.renderer_);
          return run.t.engine().scenes.currentName() == "reloadScene";
        },
        900));
    EXPECT_EQ(static_cast<int>(pad.rumbles.size()), c.shaken);
    const nlohmann::json traced = run.rumbles();
    if (c.traced < 0) {
      EXPECT_TRUE(traced.empty()) << traced;
    } else {
      ASSERT_EQ(traced.size(), 1u) << traced;
      EXPECT_EQ(traced[0]["pads"], c.traced);
    }
  }
}

}  // namespace
}  // namespace lumidor::test
