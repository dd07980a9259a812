// Moving the focus by keys: Left and Right stay in their row, Up and Down go to the nearest
// control that way, nothing wraps, and an open panel keeps the focus among its own controls.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../screens/menuFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "game/classes/DisplayInfo.h"
#include "game/desktop/settings/SettingsMenu.h"
#include "game/screens/mainMenu.h"
#include "game/screens/mapaFases.h"

namespace lumidor {
namespace {

using M = mainMenu;

// Builds the level table as three rows of fifteen numbers, with `row1` first and the other two all
// zero. The row is taken by value and moved in, so the caller's own row stays as it was.
nlohmann::json gridWithRow1(nlohmann::json row1) {
  nlohmann::json zeros = nlohmann::json::array();
  for (int i = 0; i < 15; ++i) zeros.push_back(0);
  return nlohmann::json::array({std::move(row1), zeros, zeros});
}

// One key press on the map: the focus is put on button `from`, `key` is pressed, and the focus
// must then be on button `to`. The cases number the buttons from 1, which leaves 0 free for the
// arrow.
struct MapCase {
  int from;
  const char* key;
  int to;  // 0: the back arrow
};

class FocusMoves : public test::MenuTest {
 protected:
  // Press and release go in separate frames, so the handlers of both phases have run and the key
  // is up again before the caller looks at the focus.
  void press(const std::string& key) {
    t.key(key, eng::KeyPhase::Down);
    t.frames(1);
    t.key(key, eng::KeyPhase::Up);
    t.frames(1);
  }
  eng::DisplayObject* focused() { return engine().input.focused(); }
  /// The scene's object with a touch listener centred at (x, y).
  eng::DisplayObject* controlAt(float x, float y) {
    for (const auto& child : engine().stage.sceneGroup().children()) {
      // The coordinates are compared exactly, with no tolerance, so callers pass a layout constant
      // or a computed centre and not a rounded figure. The first match in child order wins; null
      // comes back when nothing there listens for touches.
      if (child->hasTouchListener() && child->x() == x && child->y() == y) return child.get();
    }
    return nullptr;
  }
  eng::DisplayObject* controlAt(const M::Place& p) { return controlAt(p.x, p.y); }
  // Needs the main menu as the current scene: for another scene the cast gives null, and the
  // result is dereferenced at once.
  mainMenu& menu() { return *dynamic_cast<mainMenu*>(engine().scenes.current()); }
  mapaFases& map() { return *dynamic_cast<mapaFases*>(engine().scenes.current()); }
  void checkMap(const nlohmann::json& row, std::initializer_list<MapCase> cases);
  // Asks the scene itself where button `i` is centred and looks up the control at that point, so
  // the cases hold button numbers and no coordinates.
  eng::DisplayObject* mapButton(int i) {
    const eng::Vec2 at = map().buttonCentre(i);
    return controlAt(at.x, at.y);
  }
};

TEST_F(FocusMoves, SettingsRowsKeepLeftAndRightAndNothingWraps) {
  enter("mainMenu");
  t.tap(M::kSettings.x, M::kSettings.y);
  SettingsMenu& screen = game().settingsMenu;
  ASSERT_TRUE(screen.isOpen());
  struct Case {
    const char *from, *key, *to;
  };
  for (const Case& c : {
           Case{"effectsDown", "right", "effectsUp"},
           Case{"effectsUp", "left", "effectsDown"},
           Case{"sizeDown", "left", "fullscreen"},
           Case{"sizeDown", "right", "sizeUp"},
           Case{"buttons.always", "left", "buttons.auto"},
           Case{"buttons.never", "right", "buttons.never"},
           Case{"done", "right", "done"},
           Case{"keysPage", "right", "padPage"},
           Case{"padPage", "right", "padPage"},
           Case{"musicDown", "up", "musicDown"},
           Case{"musicUp", "up", "musicUp"},
           Case{"musicUp", "down", "effectsUp"},
           Case{"buttons.always", "up", "sizeDown"},
           // The wide Window button starts past the edge of Effects' "-": still the row below.
           Case{"effectsDown", "down", "fullscreen"},
           Case{"fullscreen", "up", "effectsDown"},
           // The game speed's row, between the banner's and the keys'.
           Case{"speedDown", "right", "speedUp"},
           Case{"speedUp", "left", "speedDown"},
           Case{"banner", "down", "speedDown"},
           Case{"speedDown", "down", "deadZoneDown"},
           // The pad's row and the focus's, between the game speed's and the keys'.
           Case{"deadZoneDown", "right", "deadZoneUp"},
           Case{"deadZoneUp", "right", "rumble"},
           Case{"deadZoneDown", "down", "keysPage"},
           Case{"rumble", "up", "speedUp"},
           Case{"rumble", "down", "pauseOnFocusLoss"},
           Case{"pauseOnFocusLoss", "down", "padPage"},
           Case{"speedUp", "up", "ghost"},
           Case{"done", "down", "done"},
       }) {
    eng::DisplayObject* from = screen.button(c.from);
    ASSERT_NE(from, nullptr) << c.from;
    engine().input.setFocus(from);
    press(c.key);
    EXPECT_EQ(focused(), screen.button(c.to)) << c.from << " " << c.key << ": " << c.to;
  }
}

void FocusMoves::checkMap(const nlohmann::json& row, std::initializer_list<MapCase> cases) {
  // The table has to be written before the map is entered, because which buttons the focus can
  // reach depends on it.
  t.write("level.json", gridWithRow1(row).dump());
  enter("mapaFases");
  for (const MapCase& c : cases) {
    engine().input.setFocus(mapButton(c.from));
    press(c.key);
    eng::DisplayObject* want =
        c.to ? mapButton(c.to) : controlAt(mapaFases::kBackX, mapaFases::kArrowY);
    EXPECT_EQ(focused(), want) << c.from << " " << c.key << ": " << c.to;
  }
}

TEST_F(FocusMoves, MapButtonsStayInTheirRow) {
  // The cases follow rows of five. Buttons 6 to 10 are the middle row, so Left on 6 and Right on
  // 10 stay put, Down from 5 lands on 10 and Up from 11 lands on 6. Below 12 only the back arrow
  // is left.
  checkMap({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {{14, "right", 14},
                                                           {10, "right", 10},
                                                           {6, "left", 6},
                                                           {11, "up", 6},
                                                           {5, "down", 10},
                                                           {12, "down", 0},
                                                           {2, "right", 3}});
}

TEST_F(FocusMoves, AFreshMapKeepsLevelOneInItsRow) {
  // With a 1 for the first level alone, Right finds nothing to stop on in the row, and Down passes
  // the other rows and reaches the back arrow.
  checkMap({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {{1, "right", 1}, {1, "down", 0}});
}

TEST_F(FocusMoves, AnOpenPanelKeepsTheFocusOnItsControls) {
  struct Case {
    M::PanelKind kind;
    const M::Place* opener;
  };
  for (const Case& c : {Case{M::kRatingPanel, &M::kRating}, Case{M::kCreditsPanel, &M::kCredits}}) {
    SCOPED_TRACE(c.opener->image);
    // The menu is entered again for each panel, because a pass ends with its panel still in.
    enter("mainMenu");
    eng::DisplayObject* opener = controlAt(*c.opener);
    ASSERT_NE(opener, nullptr);
    engine().input.setFocus(opener);
    press("enter");
    // The slide takes a quarter of a second, about 8 frames, so 12 leave a margin before the state
    // is checked.
    t.frames(12);
    const M::Panel& panel = menu().panel(c.kind);
    ASSERT_EQ(panel.state, M::PanelState::In);
    // Either of the panel's two controls is accepted after each press: the rule is that the focus
    // stays inside, not in which order it visits them.
    for (const char* key : {"down", "right", "left", "up", "down", "right", "down", "left"}) {
      press(key);
      eng::DisplayObject* f = focused();
      EXPECT_TRUE(f == panel.close.get() || f == panel.picture.get()) << key;
    }
    // Escape has to close the panel, hand the focus back to the control that opened it, and do so
    // without also raising the quit question, hence the empty alert trace.
    press("escape");
    t.frames(12);
    EXPECT_EQ(menu().panel(c.kind).state, M::PanelState::Out);
    EXPECT_EQ(focused(), opener);
    EXPECT_TRUE(t.trace("alert").empty());

    // Opened by a click with the focus left on Play: Enter never reaches what lies under.
    eng::DisplayObject* play = controlAt(M::kPlay);
    t.tap(c.opener->x, c.opener->y);
    t.frames(12);
    // The focus is forced onto Play once the panel has arrived. Had Enter acted on Play, the scene
    // would now be the map.
    engine().input.setFocus(play);
    press("enter");
    EXPECT_EQ(t.sceneName(), "mainMenu");
    EXPECT_EQ(menu().panel(c.kind).state, M::PanelState::In);
  }
}

TEST_F(FocusMoves, TheSoundToggleKeepsTheFocus) {
  enter("mainMenu");
  // Enter hides the very icon that has the focus and shows its partner, so the focus must move
  // along with the swap. Down at the end shows that the keys still lead on from there.
  engine().input.setFocus(menu().soundOnIcon());
  press("enter");
  EXPECT_FALSE(menu().soundOnIcon()->isVisible());
  EXPECT_EQ(focused(), menu().soundOffIcon());
  press("enter");
  EXPECT_TRUE(menu().soundOnIcon()->isVisible());
  EXPECT_EQ(focused(), menu().soundOnIcon());
  press("down");
  EXPECT_EQ(focused(), controlAt(M::kRanking));
}

// Up and Down along the pause strip pass through the resume icon, set a little out of the
// column, instead of stepping over it for good.
TEST(PauseStrip, UpAndDownPassThroughTheResumeIcon) {
  test::TestGame t;
  t.boot("mundo01.fase2");
  t.frames(2);
  t.pressKey("escape");
  DisplayInfo& info = t.game().displayInfo;
  ASSERT_TRUE(info.overlayShown());
  eng::Input& input = t.engine().input;
  ASSERT_EQ(input.focused(), info.resumeIcon.get());
  struct Step {
    const char* key;
    const eng::Ref<eng::Image>& to;
  };
  for (const Step& s :
       {Step{"down", info.socialIcon}, Step{"up", info.resumeIcon}, Step{"up", info.menuIcon},
        Step{"down", info.resumeIcon}, Step{"up", info.menuIcon}, Step{"up", info.returnIcon}}) {
    t.pressKey(s.key);
    EXPECT_EQ(input.focused(), s.to.get()) << s.key;
  }
}

// Leaving a level from its pause overlay by keys: the screen it leads to starts with the focus
// on its main button, as it does from anywhere else.
TEST(PauseExits, TheNextScreenStartsOnItsMainButton) {
  for (const bool toMap : {true, false}) {
    test::TestGame t;
    t.boot("mundo01.fase2");
    t.frames(2);
    t.pressKey("escape");
    DisplayInfo& info = t.game().displayInfo;
    ASSERT_TRUE(info.overlayShown());
    t.engine().input.setFocus(toMap ? info.returnIcon.get() : info.menuIcon.get());
    t.pressKey("enter");
    t.frames(2);
    ASSERT_EQ(t.sceneName(), toMap ? "mapaFases" : "mainMenu");
    const eng::DisplayObject* f = t.engine().input.focused();
    ASSERT_NE(f, nullptr) << toMap;
    const eng::Vec2 want =
        toMap ? dynamic_cast<mapaFases*>(t.engine().scenes.current())->buttonCentre(1)
              : eng::Vec2{M::kPlay.x, M::kPlay.y};
    EXPECT_EQ(f->x(), want.x) << toMap;
    EXPECT_EQ(f->y(), want.y) << toMap;
  }
}

}  // namespace
}  // namespace lumidor
