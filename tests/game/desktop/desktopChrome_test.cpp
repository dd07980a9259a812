// Nothing the player must see hides under desktop chrome; the HUD clock reads on every sky.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../mundo01/levelFixture.h"
#include "engine/input/Input.h"
#include "engine/system/Banner.h"
#include "engine/system/NativeAlert.h"
#include "game/classes/Controle.h"
#include "game/classes/DisplayInfo.h"
#include "game/config.h"
#include "game/desktop/settings/SettingsMenu.h"

namespace lumidor::test {
namespace {

// Switching banners off must stop the drawing, not the requests: the level's init and show still
// reach the trace, while no strip is ever made.
TEST(DesktopChrome, TheBannerIsOffByDefaultButEveryRequestIsStillTraced) {
  EXPECT_FALSE(config::kBannersEnabled);
  TestGame t;
  // Set before the boot, because the level asks for its banner while it starts.
  t.setBanners(config::kBannersEnabled);  // a player's start without --banners
  t.boot("mundo01.fase2");
  t.frames(1);
  const auto banner = t.trace("banner");
  ASSERT_EQ(banner.size(), 2u);
  EXPECT_EQ(banner[0]["op"], "init");
  EXPECT_EQ(banner[1]["op"], "show");
  EXPECT_EQ(banner[1]["y"], 0);
  EXPECT_FALSE(t.engine().banner.isShown());
  EXPECT_EQ(t.engine().banner.strip(), nullptr);
}

TEST(DesktopChrome, TheOnScreenButtonsHideWhileKeysAreInUseAndComeBackOnATouch) {
  LevelRun run("mundo01.fase4");
  eng::Input& input = run.t.engine().input;
  run.t.frames(2);
  EXPECT_TRUE(input.hiddenControls().empty());
  run.t.key("right");
  // The key is released before the check, so the buttons stay hidden after the key comes up and
  // not just while it is held.
  run.t.key("right", eng::KeyPhase::Up);
  run.t.frames(1);
  EXPECT_TRUE(input.keysInUse());
  // The count and the search by name below together prove that exactly these three controls are
  // hidden.
  ASSERT_EQ(input.hiddenControls().size(), 3u);
  for (const char* name : {"left", "right", "jump"}) {
    const eng::DisplayObject* control = run.level()->control(name);
    EXPECT_NE(std::find(input.hiddenControls().begin(), input.hiddenControls().end(), control),
              input.hiddenControls().end())
        << name;
    EXPECT_TRUE(control->isVisible());  // only not drawn: they still take a finger
  }
  run.t.tap(240, 160);
  run.t.frames(1);
  EXPECT_FALSE(input.keysInUse());
  EXPECT_TRUE(input.hiddenControls().empty());
}

// Looks for the pictures held by Controle itself, since those are what the player sees here;
// hiding other objects in their place would not pass.
TEST(DesktopChrome, TheJumpPictureOverLevel13sZoneHidesWithTheArrows) {
  for (const char* scene : {"mundo01.fase13", "mundo01.fase13_2"}) {
    LevelRun run(scene);
    eng::Input& input = run.t.engine().input;
    run.t.frames(2);
    run.t.pressKey("right");
    const Controle& set = run.t.game().controle;
    for (const eng::DisplayObject* drawn : {set.left.get(), set.right.get(), set.up.get()}) {
      EXPECT_NE(std::find(input.hiddenControls().begin(), input.hiddenControls().end(), drawn),
                input.hiddenControls().end())
          << scene;
    }
  }
}

// Fullscreen on a screen of another shape shows the scene in the letterbox bars: the pause
// overlay, the settings and a dialog dim the bars too (any screen from 4:3 to 3:1).
TEST(DesktopChrome, DimLayersReachIntoTheLetterboxBars) {
  // The limits span 960 by 640 units centred on (240, 160). At a height of 320, a 3:1 screen is
  // 960 wide, which is exactly -240 to 720.
  auto expectCovers = [](const char* name, const eng::DisplayObject& dim) {
    const eng::Bounds b = dim.contentBounds();
    EXPECT_LE(b.xMin, -240) << name;
    EXPECT_GE(b.xMax, 720) << name;
    EXPECT_LE(b.yMin, -160) << name;
    EXPECT_GE(b.yMax, 480) << name;
  };
  // The dim layer is the first child of the stage's modal group. The dialog and the settings both
  // use that one slot, so call this only while one of them is open: the pointer is dereferenced
  // unchecked, and the cast throws if it is not a group.
  auto modalDim = [](eng::Engine& e) -> const eng::DisplayObject& {
    return dynamic_cast<eng::Group&>(*e.stage.modal.get()).child(0);
  };
  LevelRun run("mundo01.fase1");
  run.t.frames(2);
  run.t.pressKey("escape");  // level 1: the pause overlay and the exit question over it
  eng::Engine& e = run.t.engine();
  DisplayInfo& info = run.t.game().displayInfo;
  ASSERT_TRUE(info.overlayShown());
  ASSERT_TRUE(e.alert.isShown());
  expectCovers("pause", info.overlay->child(0));
  expectCovers("dialog", modalDim(e));
  // The dialog has to close before the settings icon is tapped, or the last check could measure
  // the dialog's layer instead of the settings' one.
  e.playerKey("escape", eng::KeyPhase::Down);  // the dialog's No
  e.playerKey("escape", eng::KeyPhase::Up);
  run.t.frames(1);
  ASSERT_FALSE(e.alert.isShown());
  ASSERT_TRUE(info.settingsIcon.get());
  run.t.tap(info.settingsIcon->x(), info.settingsIcon->y());
  ASSERT_TRUE(run.t.game().settingsMenu.isOpen());
  expectCovers("settings", modalDim(e));
}

// The outline is made of extra copies of the clock text, so each copy must change with the
// figures, stay close to them and come earlier in the same group.
TEST(DesktopChrome, TheClockHasADarkOutlineThatFollowsItsFigures) {
  LevelRun run("mundo01.fase1");
  DisplayInfo& info = run.t.game().displayInfo;
  run.t.frames(61);
  ASSERT_TRUE(info.clockText);
  for (const auto& edge : info.clockOutline) {
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->text(), info.clockText->text());
    EXPECT_EQ(edge->text(), "2");
    // A sum below 200 keeps the average of the three colour parts under 67.
    EXPECT_LT(edge->color.r + edge->color.g + edge->color.b, 200);  // dark under the white
    // Allows an offset of one unit either way, with 0.01 to spare for float rounding.
    EXPECT_NEAR(edge->x(), info.clockText->x(), 1.01);
    EXPECT_NEAR(edge->y(), info.clockText->y(), 1.01);
    // Drawn under the figures.
    const auto& hud = info.clockText->parent()->children();
    // Gives the position among the HUD's children. They are drawn in order, so an earlier one lies
    // underneath; both searches must use the same list for their results to be comparable.
    auto at = [&](const eng::DisplayObject* o) {
      return std::find_if(hud.begin(), hud.end(), [o](const auto& c) { return c.get() == o; });
    };
    EXPECT_LT(at(edge.get()), at(info.clockText.get()));
  }
}

}  // namespace
}  // namespace lumidor::test
