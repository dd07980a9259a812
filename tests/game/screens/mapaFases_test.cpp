/*
 * Drives the level map screens in a headless game and checks what each one draws, what it lets a
 * finger or key reach, and which scene and record it hands on. A test usually writes level.json
 * first and then enters the map, so the buttons reflect that grid. Taps go to the coordinates the
 * map itself reports, and results are read back from the scene group, the scene trace and the
 * audio log. Sound and scene-change checks are relative: the test marks the log or stores a count,
 * acts, then compares, which keeps boot and entry out of the result.
 */
#include "game/screens/mapaFases.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "engine/system/NativeAlert.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "menuFixture.h"

namespace lumidor {
namespace {

// Fills only the first of the three rows; the other two get fifteen zeros each. The length of row1
// is not checked, so callers pass all fifteen values.
nlohmann::json gridWithRow1(nlohmann::json row1) {
  nlohmann::json zeros = nlohmann::json::array();
  for (int i = 0; i < 15; ++i) zeros.push_back(0);
  return nlohmann::json::array({std::move(row1), zeros, zeros});
}

class LevelMap : public test::MenuTest {
 protected:
  // The cast result is dereferenced at once, so this may be called only while a map is the current
  // scene. It serves every scene built from mapaFases, including the test's own world.
  mapaFases& map() { return *dynamic_cast<mapaFases*>(engine().scenes.current()); }
  /// The image at button i and whether it takes a touch.
  std::pair<std::string, bool> button(int i) {
    // Buttons are numbered from 1, left to right and then down, as the level names are.
    const eng::Vec2 at = map().buttonCentre(i);
    eng::Image* image = imageAt(at.x, at.y);
    if (!image) return {"", false};
    // Comparing pointers is stricter than asking whether something there is touchable: another
    // touch target in front of the button would also give false.
    return {image->file(), touchableAt(at.x, at.y) == image};
  }
  // Sends the tap whether or not anything listens there, so the same helper can show that a locked
  // button ignores it.
  void tapButton(int i) {
    const eng::Vec2 at = map().buttonCentre(i);
    t.tap(at.x, at.y);
  }
  void tapBack() { t.tap(mapaFases::kBackX, mapaFases::kArrowY); }
  void tapForward() { t.tap(mapaFases::kForwardX, mapaFases::kArrowY); }
};

// No grid is written beforehand, so this covers the default one: the file must exist once the map
// is up, with a single open button.
TEST_F(LevelMap, AFreshGridShowsOnlyButtonOneOfWorldOneUnlocked) {
  enter("mapaFases", game().params);
  EXPECT_TRUE(t.exists("level.json"));
  EXPECT_EQ(button(1), std::make_pair(std::string("img/unlocked01.png"), true));
  for (int i = 2; i <= 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(button(i), std::make_pair(std::string("img/locked01.png"), false));
  }
}

// Five columns by three rows. Button 8 has index 7, which is column 7 % 5 = 2 and row 7 / 5 = 1,
// hence the third column at 255 and the second row at 150. Rows are 60 apart. World two has
// columns of its own, so its third one stands at 250 instead of 255.
TEST_F(LevelMap, ButtonsSitOnTheGridOfTheirWorld) {
  enter("mapaFases");
  EXPECT_FLOAT_EQ(map().buttonCentre(1).x, 105);
  EXPECT_FLOAT_EQ(map().buttonCentre(1).y, 90);
  EXPECT_FLOAT_EQ(map().buttonCentre(8).x, 255);
  EXPECT_FLOAT_EQ(map().buttonCentre(8).y, 150);
  EXPECT_FLOAT_EQ(map().buttonCentre(15).x, 400);
  EXPECT_FLOAT_EQ(map().buttonCentre(15).y, 210);
  const eng::Vec2 at = map().buttonCentre(1);
  EXPECT_FLOAT_EQ(imageAt(at.x, at.y)->contentBounds().width(), 40);
  enter("mapaFases2");
  EXPECT_FLOAT_EQ(map().buttonCentre(3).x, 250);
  EXPECT_FLOAT_EQ(map().buttonCentre(15).x, 390);
}

// The row mixes in 2, -1, 10, 3 and 255, which a plain nonzero test would take for open. Only
// positions 1 and 8 hold exactly 1, and only those may show the open image and take a touch.
TEST_F(LevelMap, OnlyAOneUnlocksAnyOtherValueShowsLocked) {
  t.write("level.json", gridWithRow1({1, 2, -1, 10, 0, 3, 0, 1, 0, 0, 0, 0, 0, 0, 255}).dump());
  enter("mapaFases");
  const std::vector<bool> unlocked = {true,  false, false, false, false, false, false, true,
                                      false, false, false, false, false, false, false};
  for (int i = 1; i <= 15; ++i) {
    SCOPED_TRACE(i);
    // The buttons count from 1 and the vector from 0, hence the shift.
    EXPECT_EQ(button(i).second, unlocked[static_cast<size_t>(i - 1)]);
    EXPECT_EQ(button(i).first,
              unlocked[static_cast<size_t>(i - 1)] ? "img/unlocked01.png" : "img/locked01.png");
  }
}

// Button 4 holds 0 and button 7 holds 1 in the same grid, so one visit shows both outcomes. The
// locked tap must leave no trace at all, not even a click sound.
TEST_F(LevelMap, AnUnlockedButtonOpensItsLevelWithNoRecordAndALockedOneDoesNothing) {
  t.write("level.json", gridWithRow1({1, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}).dump());
  enter("mapaFases", game().params);
  markAudio();
  // Boot and entry have already traced scene changes, so the count is compared with this one
  // rather than with zero.
  const std::size_t before = changes();
  tapButton(4);
  EXPECT_EQ(t.sceneName(), "mapaFases");
  EXPECT_EQ(changes(), before);
  EXPECT_EQ(clicks(), 0);

  tapButton(7);
  ASSERT_EQ(t.sceneName(), "mundo01.fase7");
  // The map was entered with the boot record, yet the level must get none. Both the traced change
  // and the record the game holds afterwards are checked.
  EXPECT_TRUE(lastChange()["record"].is_null());
  EXPECT_EQ(game().receivedRecord(), nullptr);
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(t.logged("cleaned main menu"));
}

TEST_F(LevelMap, ButtonFourteenOpensTheEndOfWorldScreen) {
  t.write("level.json", gridWithRow1({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}).dump());
  enter("mapaFases");
  EXPECT_TRUE(button(14).second);
  EXPECT_EQ(button(15).first, "img/unlocked01.png");
  EXPECT_FALSE(button(15).second);  // no level 15 exists to open
  tapButton(14);
  EXPECT_EQ(t.sceneName(), "mundo01.fase14");
}

// Thirteen open levels in the first row must not leak into world two, whose buttons stay locked
// while the other rows hold zeros. The forward arrow here still gives its click, so the unchanged
// scene count is what proves that it leads nowhere.
TEST_F(LevelMap, WorldTwoStaysLockedUntilWorldOneEndsAndItsForwardArrowOnlyClicks) {
  t.write("level.json", gridWithRow1({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}).dump());
  enter("mapaFases2");
  for (int i = 1; i <= 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(button(i), std::make_pair(std::string("img/locked02.png"), false));
  }
  markAudio();
  const std::size_t before = changes();
  tapForward();
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(changes(), before);
  EXPECT_EQ(t.sceneName(), "mapaFases2");
}

// The record that came in goes out again as the same object, with actualPhase rewritten from
// mundo01.fase to mundo01.fase1. A nextPhase set earlier has to survive that, which is why the
// test fills it in first.
TEST_F(LevelMap, WorldOneBackPassesItsRecordOnAsLevelOne) {
  auto record = test::recordWith("mundo01.fase");
  record->nextPhase = "mundo01.fase5";
  enter("mapaFases", record);
  markAudio();
  tapBack();
  ASSERT_EQ(t.sceneName(), "mainMenu");
  // Shared pointers compare by identity, so an equal copy would fail here.
  EXPECT_EQ(game().receivedRecord(), record);
  EXPECT_EQ(record->actualPhase, "mundo01.fase1");
  EXPECT_EQ(record->nextPhase, "mundo01.fase5");
  EXPECT_EQ(lastChange()["record"],
            (nlohmann::json{{"actualPhase", "mundo01.fase1"}, {"nextPhase", "mundo01.fase5"}}));
  EXPECT_EQ(clicks(), 1);
}

// The boot record given on entry must stop at world one: the forward arrow passes none on.
TEST_F(LevelMap, WorldOneForwardGoesToWorldTwoWithNoRecord) {
  enter("mapaFases", game().params);
  markAudio();
  tapForward();
  ASSERT_EQ(t.sceneName(), "mapaFases2");
  EXPECT_TRUE(lastChange()["record"].is_null());
  EXPECT_EQ(clicks(), 1);
}

// Unlike world one's back arrow, this one builds a new record instead of changing the one it was
// given. The boot record is shared by the whole game, so the last check makes sure its actualPhase
// was left alone.
TEST_F(LevelMap, WorldTwoBackHandsANewRecordToWorldOne) {
  enter("mapaFases2", game().params);
  tapBack();
  ASSERT_EQ(t.sceneName(), "mapaFases");
  ASSERT_NE(game().receivedRecord(), nullptr);
  EXPECT_NE(game().receivedRecord(), game().params);
  EXPECT_EQ(lastChange()["record"], (nlohmann::json{{"actualPhase", "mundo01.fase1"}}));
  EXPECT_EQ(game().params->actualPhase, "mundo01.fase");
}

// Starts from the main menu because the banner is up there, which the test asserts before it
// relies on it.
TEST_F(LevelMap, EntryHidesTheBannerAndCancelsTheStash) {
  enter("mainMenu", game().params);
  ASSERT_TRUE(engine().banner.isShown());
  int fired = 0;
  // Ten frames at 30 a second are about 333 ms, well past these 100 ms, so a timer that outlived
  // the scene change would have fired by the check.
  game().timerStash.add(100, [&] { ++fired; });
  t.gotoScene("mapaFases");
  t.frames(10);
  EXPECT_FALSE(engine().banner.isShown());
  EXPECT_EQ(fired, 0);
}

TEST_F(LevelMap, FromALevelTheThemeStopsAndTheMenuThemeStarts) {
  enter("mundo01.fase3");
  // Kept in a local because the field is back to 0 after the change, while the log search still
  // needs the old channel.
  const eng::Channel theme = game().sound.themeChannel;
  ASSERT_NE(theme, 0);
  ASSERT_EQ(game().sound.themeMenuChannel, 0);
  markAudio();
  t.gotoScene("mapaFases", game().params);
  EXPECT_EQ(game().sound.themeChannel, 0);
  EXPECT_TRUE(stopped(theme));
  ASSERT_NE(game().sound.themeMenuChannel, 0);
  EXPECT_FLOAT_EQ(engine().audio->volume(game().sound.themeMenuChannel), 0.25f);
}

// Three map entries in a row must neither start the menu theme again nor stop anything. The
// unchanged channel alone would not show a stop and replay that landed on the same number, so the
// log is searched as well.
TEST_F(LevelMap, FromTheMenuOrTheOtherMapTheMenuThemeGoesOnUnbroken) {
  enter("mainMenu", game().params);
  const eng::Channel menuTheme = game().sound.themeMenuChannel;
  ASSERT_NE(menuTheme, 0);
  markAudio();
  enter("mapaFases", game().params);
  enter("mapaFases2");
  enter("mapaFases");
  EXPECT_EQ(game().sound.themeMenuChannel, menuTheme);
  EXPECT_EQ(playsOf("sounds/themeMenu.ogg"), 0);
  for (const auto& c : audioSinceMark()) EXPECT_NE(c.op, "stop");
}

TEST_F(LevelMap, ThePauseOverlaysReturnIconLeadsToTheMapWithTheBootRecord) {
  // Stands in for a level that can be paused: it swaps the themes as a level does and names the
  // map as the scene the overlay returns to.
  t.registerScene("pausable", [this](eng::Group&, eng::Group&) {
    game().sound.stopThemeMenu();
    game().sound.playTheme();
    game().displayInfo.pause("mapaFases");
  });
  enter("pausable");
  const eng::Channel theme = game().sound.themeChannel;
  markAudio();
  game().displayInfo.showOverlay();
  t.frames(1);
  eng::Image* back = game().displayInfo.returnIcon.get();
  ASSERT_NE(back, nullptr);
  const eng::Bounds b = back->contentBounds();
  // Taps the middle of the icon's bounds, so the test does not depend on where the overlay places
  // it.
  t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  ASSERT_EQ(t.sceneName(), "mapaFases");
  EXPECT_EQ(game().receivedRecord(), game().params);
  EXPECT_EQ(lastChange()["record"], game().params->toJson());
  EXPECT_TRUE(stopped(theme));
  EXPECT_NE(game().sound.themeMenuChannel, 0);
}

TEST_F(LevelMap, TheTitleIsDrawnAboveEverythingWithItsShadow) {
  for (const char* scene : {"mapaFases", "mapaFases2"}) {
    SCOPED_TRACE(scene);
    enter(scene);
    eng::Group& g = engine().stage.sceneGroup();
    const int n = g.numChildren();
    // Later children are drawn in front, so the last one is the title and the one before it the
    // shadow, offset by one unit to the right and down.
    auto* title = dynamic_cast<eng::Text*>(&g.child(n - 1));
    auto* shadow = dynamic_cast<eng::Text*>(&g.child(n - 2));
    ASSERT_TRUE(title && shadow);
    EXPECT_EQ(title->text(), std::string(scene) == "mapaFases" ? "Oriela's Land" : "Tomorrow Brem");
    EXPECT_EQ(shadow->text(), title->text());
    EXPECT_FLOAT_EQ(shadow->x() - title->x(), 1);
    EXPECT_FLOAT_EQ(shadow->y() - title->y(), 1);
    EXPECT_FLOAT_EQ(title->size(), 30);
    EXPECT_NEAR(title->x(), 240, 0.5);
  }
}

// Only buttons 1 and 3 are open, so one press to the right must jump over 2, and nothing in the
// rows below can take the focus.
TEST_F(LevelMap, TheKeyboardFocusSkipsLockedButtonsAndEnterOpensALevel) {
  t.write("level.json", gridWithRow1({1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).dump());
  enter("mapaFases");
  // Focus is recognised by position, with an exact comparison against the button's centre. No
  // focus at all counts as false.
  auto focusedAt = [&](int i) {
    const eng::DisplayObject* f = engine().input.focused();
    return f && f->x() == map().buttonCentre(i).x && f->y() == map().buttonCentre(i).y;
  };
  EXPECT_TRUE(focusedAt(1));  // keys start on the first open level
  t.key("right");             // over locked button 2 to button 3
  t.frames(1);
  EXPECT_TRUE(focusedAt(3));
  t.key("down");  // no button below is open: the arrows at the bottom
  t.frames(1);
  const eng::DisplayObject* f = engine().input.focused();
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->y(), mapaFases::kArrowY);
  t.key("enter");
  t.frames(1);
  // Either arrow would pass: back leads to mainMenu and forward to mapaFases2. What matters is
  // that Enter acted on the focused one.
  EXPECT_NE(t.sceneName(), "mapaFases");
}

// Uses no fixture because each case needs its own game booted straight into the level played. The
// second case shows that the sub-level 13_2 counts as level 13.
TEST(LevelMapFocus, KeysStartOnTheLevelPlayedLast) {
  struct Case {
    const char* played;
    int button;
  };
  for (const Case& c : {Case{"mundo01.fase3", 3}, Case{"mundo01.fase13_2", 13}}) {
    SCOPED_TRACE(c.played);
    test::TestGame t;
    // Written before boot, with fourteen levels open, so the expected button is never skipped for
    // being locked.
    t.write("level.json", gridWithRow1({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0}).dump());
    t.boot(c.played);
    t.frames(3);
    t.gotoScene("mapaFases");
    ASSERT_EQ(t.sceneName(), "mapaFases");
    auto& map = *dynamic_cast<mapaFases*>(t.engine().scenes.current());
    const eng::DisplayObject* f = t.engine().input.focused();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->x(), map.buttonCentre(c.button).x);
    EXPECT_EQ(f->y(), map.buttonCentre(c.button).y);
  }
}

// A world whose buttons lead to test scenes, of which only level 1 is built.
constexpr MapaWorld kHalfBuiltWorld{.gridRow = 1,
                                    .background = {0, 0, 0, 255},
                                    .title = "Test Land",
                                    .unlockedImage = "img/unlocked01.png",
                                    .lockedImage = "img/locked01.png",
                                    .columnX = {105, 180, 255, 330, 400},
                                    .levelPrefix = "test.level",
                                    .sceneButtons = 14,
                                    .backScene = "mainMenu",
                                    .backKeepsRecord = true,
                                    .forwardScene = nullptr};

// Level 2 is open in the grid but has no scene, so the tap must click, log the scene's name and
// show an alert, without any scene change. Level 1 is registered and is opened last, to show that
// the map still works after the alert is answered.
TEST_F(LevelMap, AnUnlockedLevelThisBuildLacksSaysSoAndTheMapStays) {
  t.registerScene("test.map",
                  [](Game& g) { return std::make_unique<mapaFases>(g, kHalfBuiltWorld); });
  t.registerScene("test.level1", [](eng::Group&, eng::Group&) {});
  t.write("level.json", gridWithRow1({1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}).dump());
  enter("test.map");
  EXPECT_EQ(button(2), std::make_pair(std::string("img/unlocked01.png"), true));
  markAudio();
  const std::size_t before = changes();
  tapButton(2);
  EXPECT_EQ(clicks(), 1);
  ASSERT_TRUE(engine().alert.isShown());
  const auto alerts = t.trace("alert");
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back()["title"], "Test Land");
  EXPECT_EQ(alerts.back()["message"], "Level 2 is coming soon.");
  EXPECT_TRUE(t.logged("test.level2 is not in this build"));
  // Answers with the alert's first button; the frames after it let the alert close before it is
  // checked.
  engine().alert.choose(0);
  t.frames(2);
  EXPECT_FALSE(engine().alert.isShown());
  EXPECT_EQ(t.sceneName(), "test.map");
  EXPECT_EQ(changes(), before);
  // Button 15 stands for no scene at all: it stays as it was, with nothing to tap.
  EXPECT_FALSE(button(15).second);
  // The built one still opens.
  tapButton(1);
  EXPECT_EQ(t.sceneName(), "test.level1");
}

}  // namespace
}  // namespace lumidor
