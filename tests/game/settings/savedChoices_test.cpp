// The player's saved banner and on-screen-buttons choices change what is drawn.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "../mundo01/levelFixture.h"
#include "../screens/menuFixture.h"
#include "engine/system/Banner.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"
#include "game/desktop/settings/SettingsMenu.h"
#include "game/screens/mainMenu.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

// Looks the button up by name on the settings screen and taps the centre of its content bounds.
// The ASSERT returns from this helper only, so after a failed lookup the calling test carries on
// with the failure recorded.
void tapButton(TestGame& t, const std::string& name) {
  eng::DisplayObject* b = t.game().settingsMenu.button(name);
  ASSERT_NE(b, nullptr) << name;
  const eng::Bounds r = b->contentBounds();
  t.tap((r.xMin + r.xMax) / 2, (r.yMin + r.yMax) / 2);
}

// `drawn` is `flag || saved`, and the four rows below cover the whole truth table.
struct BannerCase {
  const char* name;
  bool flag;   // --banners
  bool saved;  // "banners" in settings.json
  bool drawn;
};
// GoogleTest finds this by argument-dependent lookup, so a case prints as its name instead of raw
// bytes.
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class SavedBanner : public ::testing::TestWithParam<BannerCase> {};

TEST_P(SavedBanner, IsDrawnWhenTurnedOnOrAskedForAndEveryRequestIsTraced) {
  const BannerCase c = GetParam();
  LevelRun run("mundo01.fase2", "", [&c](TestGame& t) {
    t.setBanners(c.flag);
    t.write(kSettingsFile, std::string(R"({"banners":)") + (c.saved ? "true}" : "false}"));
  });
  run.t.frames(1);
  const auto banner = run.t.trace("banner");
  // The count is two in all four cases, "off" included, because the trace records requests and not
  // drawing: there the last entry is "show" while isShown() is false.
  ASSERT_EQ(banner.size(), 2u);
  EXPECT_EQ(banner[1]["op"], "show");
  EXPECT_EQ(run.t.engine().banner.isShown(), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Choices, SavedBanner,
                         ::testing::Values(BannerCase{"off", false, false, false},
                                           BannerCase{"flag", true, false, true},
                                           BannerCase{"saved", false, true, true},
                                           BannerCase{"both", true, true, true}),
                         eng::test::PrintedName{});

class BannerToggle : public MenuTest {};

TEST_F(BannerToggle, TurnedOnInTheSettingsItAppearsWhenTheyClose) {
  // With the flag off, only the choice made in the settings can put the banner on screen.
  t.setBanners(false);
  enter("mainMenu");
  eng::Banner& banner = engine().banner;
  ASSERT_FALSE(banner.isShown());  // asked for at the bottom, not drawn
  t.tap(mainMenu::kSettings.x, mainMenu::kSettings.y);
  tapButton(t, "banner");
  EXPECT_FALSE(banner.isShown());  // not over the panel's bottom row
  tapButton(t, "done");
  EXPECT_TRUE(banner.isShown());
  EXPECT_FLOAT_EQ(banner.y(), mainMenu::kBannerY);

  // The button is a toggle, so the same taps on a second visit turn the choice off again.
  t.tap(mainMenu::kSettings.x, mainMenu::kSettings.y);
  tapButton(t, "banner");
  tapButton(t, "done");
  EXPECT_FALSE(banner.isShown());
  EXPECT_EQ(t.trace("banner").back()["op"], "show");  // the menu's request, still traced
}

// Each count is the size of hiddenControls() at one stage: after two frames, after a key press,
// then after a touch.
struct ButtonsCase {
  const char* saved;                           // "onScreenButtons" in settings.json
  std::size_t atStart, whileKeys, afterTouch;  // hidden controls
};
void PrintTo(const ButtonsCase& c, std::ostream* os) { *os << c.saved; }

class SavedButtons : public ::testing::TestWithParam<ButtonsCase> {};

TEST_P(SavedButtons, ChooseWhenTheOnScreenButtonsAreDrawn) {
  const ButtonsCase c = GetParam();
  LevelRun run("mundo01.fase4", "", [&c](TestGame& t) {
    t.write(kSettingsFile, std::string(R"({"onScreenButtons":")") + c.saved + "\"}");
  });
  const eng::Input& input = run.t.engine().input;
  run.t.frames(2);
  EXPECT_EQ(input.hiddenControls().size(), c.atStart);
  run.t.pressKey("right");
  EXPECT_EQ(input.hiddenControls().size(), c.whileKeys);
  run.t.tap(240, 160);
  EXPECT_EQ(input.hiddenControls().size(), c.afterTouch);
}

// With "auto" the three controls go when a key is pressed and return on a tap (0, 3, 0). The other
// two choices ignore the input device and stay at 0 or 3 throughout.
INSTANTIATE_TEST_SUITE_P(Choices, SavedButtons,
                         ::testing::Values(ButtonsCase{"auto", 0, 3, 0},
                                           ButtonsCase{"always", 0, 0, 0},
                                           ButtonsCase{"never", 3, 3, 3}),
                         eng::test::PrintedName{});

TEST(OnScreenButtons, AChoiceInTheSettingsAppliesAtOnce) {
  LevelRun run("mundo01.fase4");
  TestGame& t = run.t;
  const eng::Input& input = t.engine().input;
  t.frames(2);
  t.pressKey("escape");
  const eng::Image* cog = t.game().displayInfo.settingsIcon.get();
  ASSERT_NE(cog, nullptr);
  t.tap(cog->x(), cog->y());
  ASSERT_TRUE(t.game().settingsMenu.isOpen());
  // Starting from none hidden means the 3 counted next can only come from "never".
  ASSERT_TRUE(input.hiddenControls().empty());  // a touch brought them back
  tapButton(t, "buttons.never");
  EXPECT_EQ(input.hiddenControls().size(), 3u);
  // Tapping this button is itself a touch, so a key press has to follow: under "auto" that key
  // would hide the three controls, and keysInUse() proves it was noticed.
  tapButton(t, "buttons.always");
  t.pressKey("down");  // keys in use, and still drawn
  EXPECT_TRUE(input.keysInUse());
  EXPECT_TRUE(input.hiddenControls().empty());
}

}  // namespace
}  // namespace lumidor::test
