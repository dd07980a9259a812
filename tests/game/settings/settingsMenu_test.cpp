// The settings screen from the main menu: mouse, keys and the file behind it.
#include "game/desktop/settings/SettingsMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "../screens/menuFixture.h"
#include "engine/display/Group.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "engine/system/Leaderboard.h"
#include "game/desktop/settings/Settings.h"
#include "game/screens/mainMenu.h"

namespace lumidor {
namespace {

using M = mainMenu;

class SettingsScreen : public test::MenuTest {
 protected:
  void SetUp() override {
    enter("mainMenu");
    menu_ = dynamic_cast<M*>(engine().scenes.current());
    ASSERT_NE(menu_, nullptr);
  }
  SettingsMenu& screen() { return game().settingsMenu; }
  Settings& settings() { return game().settings; }
  void tapAt(const eng::DisplayObject& obj) {
    const eng::Bounds b = obj.contentBounds();
    t.tap((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  }
  void tapButton(const std::string& name) {
    eng::DisplayObject* b = screen().button(name);
    ASSERT_NE(b, nullptr) << name;
    tapAt(*b);
  }
  void press(const std::string& key) {
    t.key(key, eng::KeyPhase::Down);
    t.frames(1);
    t.key(key, eng::KeyPhase::Up);
    t.frames(1);
  }
  nlohmann::json onDisk() { return nlohmann::json::parse(t.read(kSettingsFile)); }
  void openByGear() {
    t.tap(M::kSettings.x, M::kSettings.y);
    ASSERT_TRUE(screen().isOpen());
  }

  M* menu_ = nullptr;
};

TEST_F(SettingsScreen, TheGearOpensAModalPanelAndBackClosesIt) {
  const bool banner = engine().banner.isShown();
  openByGear();
  EXPECT_NE(engine().stage.modal.get(), nullptr);
  EXPECT_FALSE(engine().banner.isShown());  // it would cover the bottom row
  // Under the panel the menu takes no touch: Ranking opens no leaderboard.
  t.tap(M::kRanking.x, M::kRanking.y);
  EXPECT_FALSE(engine().leaderboard.screenShown());
  EXPECT_FALSE(screen().waitingFor().has_value());
  // Back closes the panel, and only the panel: no exit question.
  press("back");
  EXPECT_FALSE(screen().isOpen());
  EXPECT_EQ(engine().stage.modal.get(), nullptr);
  EXPECT_TRUE(t.trace("alert").empty());
  EXPECT_EQ(engine().banner.isShown(), banner);
}

TEST_F(SettingsScreen, VolumesChangeAtOnceAndAreSaved) {
  openByGear();
  tapButton("musicDown");
  tapButton("musicDown");
  tapButton("effectsDown");
  EXPECT_EQ(settings().musicVolume(), 80);
  EXPECT_EQ(settings().effectsVolume(), 90);
  EXPECT_EQ(onDisk()["musicVolume"], 80);
  EXPECT_EQ(onDisk()["effectsVolume"], 90);
  // The menu theme plays on, at its own 0.25 under the player's 80 %.
  EXPECT_FLOAT_EQ(engine().audio->volume(game().sound.themeMenuChannel), 0.25f * 0.8f);
  for (int i = 0; i < 12; ++i) tapButton("musicUp");
  EXPECT_EQ(settings().musicVolume(), 100);  // never past 100 %
}

TEST_F(SettingsScreen, DisplayButtonsAndBannerAreSaved) {
  openByGear();
  tapButton("fullscreen");
  tapButton("sizeUp");
  tapButton("buttons.never");
  tapButton("banner");
  tapButton("ghost");
  EXPECT_TRUE(settings().fullscreen());
  EXPECT_EQ(settings().windowWidth(), 1200);
  EXPECT_EQ(engine().windowMode(), (eng::WindowMode{true, 1200, 800}));
  EXPECT_EQ(settings().onScreenButtons(), OnScreenButtons::Never);
  EXPECT_TRUE(settings().banners());
  EXPECT_FALSE(settings().ghost());
  const auto disk = onDisk();
  EXPECT_EQ(disk["fullscreen"], true);
  EXPECT_EQ(disk["window"], (nlohmann::json{{"width", 1200}, {"height", 800}}));
  EXPECT_EQ(disk["onScreenButtons"], "never");
  EXPECT_EQ(disk["banners"], true);
  EXPECT_EQ(disk["ghost"], false);
  EXPECT_EQ(t.trace("window").back()["fullscreen"], true);
}

// The pad's row: the dead zone steps by 5 between 10 and 60 % and reaches the stick at once;
// rumble and pausing on a lost focus turn off, are saved, and the focus then pauses nothing.
TEST_F(SettingsScreen, ThePadsRowIsSavedAndAppliedAtOnce) {
  openByGear();
  EXPECT_EQ(screen().label("rumble"), "On");
  for (int i = 0; i < 6; ++i) tapButton("deadZoneUp");
  EXPECT_EQ(settings().stickDeadZone(), 60);
  EXPECT_FLOAT_EQ(engine().stickDeadZone(), 0.6f);
  for (int i = 0; i < 12; ++i) tapButton("deadZoneDown");
  EXPECT_EQ(settings().stickDeadZone(), 10);
  EXPECT_FLOAT_EQ(engine().stickDeadZone(), 0.1f);
  ASSERT_NE(engine().input.binding("focus_lost"), nullptr);
  tapButton("rumble");
  tapButton("pauseOnFocusLoss");
  EXPECT_EQ(screen().label("rumble"), "Off");
  EXPECT_EQ(screen().label("pauseOnFocusLoss"), "Off");
  EXPECT_EQ(engine().input.binding("focus_lost"), nullptr);
  ASSERT_NE(engine().input.binding("pad_lost"), nullptr);  // a lost pad still pauses
  const auto disk = onDisk();
  EXPECT_EQ(disk["stickDeadZone"], 10);
  EXPECT_EQ(disk["rumble"], false);
  EXPECT_EQ(disk["pauseOnFocusLoss"], false);
}

// Its own row: - and + step by 10 between 50 and 100, saved, and the pace changes at once.
TEST_F(SettingsScreen, TheGameSpeedStepsByTenFromFiftyToFullAndPacesAtOnce) {
  openByGear();
  EXPECT_EQ(settings().gameSpeed(), 100);
  tapButton("speedDown");
  tapButton("speedDown");
  EXPECT_EQ(settings().gameSpeed(), 80);
  EXPECT_EQ(engine().gameSpeed(), 80);
  EXPECT_EQ(onDisk()["gameSpeed"], 80);
  for (int i = 0; i < 6; ++i) tapButton("speedDown");
  EXPECT_EQ(settings().gameSpeed(), 50);  // never under half speed
  // By keys as by the mouse: Right from "-" to "+", Enter presses.
  engine().input.setFocus(screen().button("speedDown"));
  press("right");
  ASSERT_EQ(engine().input.focused(), screen().button("speedUp"));
  for (int i = 0; i < 7; ++i) press("enter");
  EXPECT_EQ(settings().gameSpeed(), 100);  // never past full speed
  EXPECT_EQ(engine().gameSpeed(), 100);
  EXPECT_EQ(onDisk()["gameSpeed"], 100);
}

TEST(WindowSizeSteps, OnlySizesThatFitTheScreenAreOffered) {
  using Size = std::optional<eng::WindowSize>;
  struct Case {
    int width, delta;
    Size room, next;
  };
  const Size none;
  for (const Case& c : {
           Case{960, 1, none, eng::WindowSize{1200, 800}},
           Case{960, 1, eng::WindowSize{1280, 800}, eng::WindowSize{1200, 800}},
           Case{960, 1, eng::WindowSize{1280, 770}, none},  // a panel takes 30 points
           Case{1200, 1, eng::WindowSize{1280, 800}, none},
           Case{1920, -1, eng::WindowSize{1280, 800}, eng::WindowSize{1200, 800}},
           Case{1920, -1, eng::WindowSize{1280, 720}, eng::WindowSize{960, 640}},
           Case{480, -1, none, none},
       }) {
    EXPECT_EQ(SettingsMenu::nextSize(c.width, c.delta, c.room), c.next)
        << c.width << " " << c.delta;
  }
}

TEST_F(SettingsScreen, AKeyButtonTakesTheNextKeyPressed) {
  openByGear();
  tapButton("key.jump");
  EXPECT_EQ(screen().waitingFor(), KeyAction::Jump);
  press("x");
  EXPECT_FALSE(screen().waitingFor().has_value());
  EXPECT_EQ(settings().key(KeyAction::Jump), "x");
  EXPECT_EQ(onDisk()["keys"]["jump"], "x");
  EXPECT_EQ(screen().label("key.jump"), "Jump: X");

  // Onto another action's key: the two swap.
  tapButton("key.left");
  press("x");
  EXPECT_EQ(settings().key(KeyAction::Left), "x");
  EXPECT_EQ(settings().key(KeyAction::Jump), "left");

  // A gamepad button or a click cancels the wait and binds nothing.
  tapButton("key.retry");
  press("pad_a");
  EXPECT_EQ(settings().key(KeyAction::Retry), "r");
  tapButton("key.retry");
  tapButton("musicDown");
  EXPECT_FALSE(screen().waitingFor().has_value());
  EXPECT_EQ(settings().musicVolume(), 100);  // the click only cancelled

  tapButton("resetKeys");
  EXPECT_EQ(settings().keys(), Settings::defaultKeys());
  EXPECT_EQ(onDisk()["keys"]["left"], "left");
}

TEST_F(SettingsScreen, KeysGoAlongTheRowsToTheGhostButtonAndEnterTurnsItOff) {
  openByGear();
  auto focusName = [this] {
    const eng::DisplayObject* f = engine().input.focused();
    return f ? f->myName : std::string();
  };
  // Down the left-hand buttons, and Right along each row.
  for (int i = 0; i < 8 && focusName() != "buttons.auto"; ++i) press("down");
  ASSERT_EQ(focusName(), "buttons.auto");
  press("right");
  EXPECT_EQ(focusName(), "buttons.always");
  press("left");
  press("down");
  ASSERT_EQ(focusName(), "banner");
  press("right");
  ASSERT_EQ(focusName(), "ghost");
  press("enter");
  EXPECT_FALSE(settings().ghost());
  EXPECT_EQ(onDisk()["ghost"], false);
  EXPECT_EQ(screen().label("ghost"), "Off");
}

TEST_F(SettingsScreen, TheTimerButtonStepsOffLevelWorldAndIsSaved) {
  openByGear();
  EXPECT_EQ(screen().label("timer"), "Timer off");
  for (const char* mode : {"level", "world", "off"}) {
    tapButton("timer");
    EXPECT_EQ(screen().label("timer"), std::string("Timer ") + mode);
    EXPECT_EQ(onDisk()["timer"], mode);
  }
}

// Every label keeps clear of the buttons of its row ("Ghost" sat against its On button).
TEST_F(SettingsScreen, LabelsKeepClearOfTheButtonsBesideThem) {
  openByGear();
  eng::DisplayObject* panel = engine().stage.modal.get();
  ASSERT_NE(panel, nullptr);
  std::vector<eng::Bounds> buttons, labels;
  std::function<void(eng::DisplayObject&)> walk = [&](eng::DisplayObject& o) {
    if (o.hasTouchListener() && o.focusable) buttons.push_back(o.contentBounds());
    if (auto* text = dynamic_cast<eng::Text*>(&o); text && !text->text().empty())
      labels.push_back(o.contentBounds());
    if (auto* g = dynamic_cast<eng::Group*>(&o))
      for (const auto& child : g->children()) walk(*child);
  };
  walk(*panel);
  ASSERT_GT(buttons.size(), 10u);
  int checked = 0;
  for (const eng::Bounds& l : labels) {
    const float cx = (l.xMin + l.xMax) / 2, cy = (l.yMin + l.yMax) / 2;
    bool onButton = false;  // a button's own caption
    for (const eng::Bounds& b : buttons)
      onButton |= cx > b.xMin && cx < b.xMax && cy > b.yMin && cy < b.yMax;
    if (onButton) continue;
    ++checked;
    for (const eng::Bounds& b : buttons) {
      if (b.yMax <= l.yMin || b.yMin >= l.yMax) continue;  // another row
      const float gap = std::max(b.xMin - l.xMax, l.xMin - b.xMax);
      EXPECT_GE(gap, 4) << "a label at x " << l.xMin << ".." << l.xMax << ", a button at " << b.xMin
                        << ".." << b.xMax;
    }
  }
  EXPECT_GE(checked, 7);
}

// Escape or a gamepad button cancels a key button's wait, and Back never lands on a key the
// menus move or press with, neither taken nor swapped there; no two actions share a key. A key
// refused says why on the board and the button goes on waiting.
TEST_F(SettingsScreen, EscapeCancelsAWaitAndBackKeepsOffTheMenuKeys) {
  openByGear();
  struct Case {
    const char* backFirst;  // Back moved here before, or null
    const char *button, *key;
    KeyMap keys;
    const char* refusal = nullptr;  // the reason shown, when the key is refused
  };
  const KeyMap defaults = Settings::defaultKeys();
  const KeyMap backOnX{"left", "right", "up", "x", "r"};
  const char* steers = "Back cannot take a menu key";
  for (const Case& c : {
           Case{nullptr, "key.jump", "escape", defaults},
           Case{nullptr, "key.back", "escape", defaults},
           Case{nullptr, "key.left", "pad_b", defaults},
           Case{nullptr, "key.right", "pad_start", defaults},
           Case{nullptr, "key.back", "up", defaults, steers},
           Case{nullptr, "key.back", "enter", defaults, steers},
           Case{nullptr, "key.back", "space", defaults, steers},
           Case{nullptr, "key.back", "x", backOnX},
           Case{"x", "key.jump", "escape", backOnX},
           Case{"x", "key.jump", "x", backOnX, "Back would get a menu key"},
           Case{"x", "key.retry", "x", {"left", "right", "up", "r", "x"}},
           Case{nullptr, "key.jump", "down", {"left", "right", "down", "escape", "r"}},
       }) {
    tapButton("resetKeys");
    if (c.backFirst) {
      tapButton("key.back");
      press(c.backFirst);
    }
    tapButton(c.button);
    press(c.key);
    EXPECT_TRUE(screen().isOpen()) << c.button << " " << c.key;
    EXPECT_EQ(settings().keys(), c.keys) << c.button << " " << c.key;
    if (c.refusal) {
      EXPECT_TRUE(screen().waitingFor().has_value()) << c.button << " " << c.key;
      EXPECT_EQ(screen().hint().rfind(c.refusal, 0), 0u) << screen().hint();
      press("escape");
    }
    EXPECT_FALSE(screen().waitingFor().has_value()) << c.button << " " << c.key;
    EXPECT_EQ(screen().hint(), "Back closes");
  }
}

// A refused key keeps the wait: the next key pressed still binds.
TEST_F(SettingsScreen, AfterARefusedKeyTheNextKeyBinds) {
  openByGear();
  tapButton("key.back");
  press("left");
  ASSERT_EQ(screen().waitingFor(), KeyAction::Back);
  press("q");
  EXPECT_FALSE(screen().waitingFor().has_value());
  EXPECT_EQ(settings().key(KeyAction::Back), "q");
  EXPECT_EQ(onDisk()["keys"]["back"], "q");
}

// The pad's page: a button waits for the next pad button, a clash swaps, a refused button says
// why and the wait goes on, Back cancels, Reset puts the defaults back, and Done (or Back)
// returns to the main page. The table every key goes through follows at once.
TEST_F(SettingsScreen, ThePadsPageRebindsEveryActionsTwoButtons) {
  openByGear();
  tapButton("padPage");
  ASSERT_NE(screen().button("pad.jump.0"), nullptr);
  EXPECT_EQ(screen().button("musicDown"), nullptr);
  EXPECT_EQ(screen().label("pad.back.1"), "Start");

  tapButton("pad.jump.0");
  ASSERT_EQ(screen().padWaitingFor(), std::make_pair(PadAction::Jump, 0));
  press("pad_x");
  EXPECT_FALSE(screen().padWaitingFor().has_value());
  EXPECT_EQ(settings().pad(PadAction::Jump, 0), "pad_x");
  EXPECT_EQ(settings().pad(PadAction::Watch, 0), "pad_a");  // the swap
  EXPECT_EQ(screen().label("pad.jump.0"), "X");
  EXPECT_EQ(onDisk()["pad"]["jump"], nlohmann::json::array({"pad_x", ""}));
  ASSERT_NE(engine().input.binding("pad_x"), nullptr);
  EXPECT_EQ(engine().input.binding("pad_x")->control, "jump");

  // Back may not take Confirm's A, nor a key: the board says why and goes on waiting.
  for (const char* refused : {"pad_a", "q"}) {
    tapButton("pad.back.1");
    press(refused);
    EXPECT_EQ(screen().padWaitingFor(), std::make_pair(PadAction::Back, 1)) << refused;
    EXPECT_NE(screen().hint().find("press another button"), std::string::npos) << screen().hint();
    press("pad_b");  // Back's own button cancels
    EXPECT_FALSE(screen().padWaitingFor().has_value()) << refused;
    EXPECT_EQ(settings().pad(PadAction::Back, 1), "pad_start");
  }
  EXPECT_TRUE(screen().isOpen());

  tapButton("resetPad");
  EXPECT_EQ(settings().pad(), Settings::defaultPad());
  tapButton("done");
  EXPECT_TRUE(screen().isOpen());
  EXPECT_NE(screen().button("musicDown"), nullptr);
  tapButton("padPage");
  press("escape");  // Back leaves the page, then the board
  EXPECT_NE(screen().button("musicDown"), nullptr);
  press("escape");
  EXPECT_FALSE(screen().isOpen());
}

TEST_F(SettingsScreen, DoneClosesAndTheMenuWorksAgain) {
  openByGear();
  tapButton("done");
  EXPECT_FALSE(screen().isOpen());
  t.tap(M::kPlay.x, M::kPlay.y);
  EXPECT_EQ(t.sceneName(), "mapaFases");
}

}  // namespace
}  // namespace lumidor
