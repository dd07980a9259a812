// Nothing the player must see hides under desktop chrome; the HUD clock reads on every sky.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../mundo01/levelFixture.h"
#include "engine/input/Input.h"
#include "engine/system/Platform.h"
#include "game/classes/Controle.h"
#include "game/classes/DisplayInfo.h"
#include "game/config.h"

namespace lumidor::test {
namespace {

TEST(DesktopChrome, TheBannerIsOffByDefaultButEveryRequestIsStillTraced) {
  EXPECT_FALSE(config::kBannersEnabled);
  TestGame t;
  t.game().banners = config::kBannersEnabled;  // a player's start without --banners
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
  run.t.key("right", eng::KeyPhase::Up);
  run.t.frames(1);
  EXPECT_TRUE(input.keysInUse());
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

TEST(DesktopChrome, TheJumpPictureOverLevel13sZoneHidesWithTheArrows) {
  for (const char* scene : {"mundo01.fase13", "mundo01.fase13_2"}) {
    LevelRun run(scene);
    eng::Input& input = run.t.engine().input;
    run.t.frames(2);
    run.t.pressKey("right");
    const Controle& set = *run.t.game().controle;
    for (const eng::DisplayObject* drawn : {set.left.get(), set.right.get(), set.up.get()}) {
      EXPECT_NE(std::find(input.hiddenControls().begin(), input.hiddenControls().end(), drawn),
                input.hiddenControls().end())
          << scene;
    }
  }
}

TEST(DesktopChrome, TheClockHasADarkOutlineThatFollowsItsFigures) {
  LevelRun run("mundo01.fase1");
  DisplayInfo& info = *run.t.game().displayInfo;
  run.t.frames(61);
  ASSERT_TRUE(info.clockText);
  for (const auto& edge : info.clockOutline) {
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->text(), info.clockText->text());
    EXPECT_EQ(edge->text(), "2");
    EXPECT_LT(edge->color.r + edge->color.g + edge->color.b, 200);  // dark under the white
    EXPECT_NEAR(edge->x(), info.clockText->x(), 1.01);
    EXPECT_NEAR(edge->y(), info.clockText->y(), 1.01);
    // Drawn under the figures.
    const auto& hud = info.clockText->parent()->children();
    auto at = [&](const eng::DisplayObject* o) {
      return std::find_if(hud.begin(), hud.end(), [o](const auto& c) { return c.get() == o; });
    };
    EXPECT_LT(at(edge.get()), at(info.clockText.get()));
  }
}

}  // namespace
}  // namespace lumidor::test
