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
  // Remembered so that the end can check that closing puts the banner back as it was, whichever
  // way that was.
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
  // The size chosen for the window is kept beside the fullscreen flag, not replaced by the
  // screen's size.
  EXPECT_EQ(engine().windowMode(), (eng::WindowMode{true, 1200, 800}));
  EXPECT_EQ(settings().onScreenButtons(), OnScreenButtons::Never);
  EXPECT_TRUE(settings().banners());
  // One tap turned it off, so the ghost is on by default.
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
  // An empty room means no limit is known; an empty next means there is no step to offer that way.
  // Going up, 1200x800 fits a room exactly 800 high but not one of 770. Going down from 1920,
  // sizes too big for the room are passed over: with 720 of height 1200x800 is still too tall, so
  // the step lands on 960x640.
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

// The keys' page: a key button waits for the next key pressed, for either slot of an action; a
// clash swaps; a gamepad button or a click cancels; Reset puts the defaults back. The table every
// key goes through follows at once.
TEST_F(SettingsScreen, AKeyButtonTakesTheNextKeyPressed) {
  openByGear();
  tapButton("keysPage");
  EXPECT_EQ(screen().button("musicDown"), nullptr);
  EXPECT_EQ(screen().label("key.back.1"), "Backspace");
  tapButton("key.jump.0");
  EXPECT_EQ(screen().waitingFor(), std::make_pair(KeyAction::Jump, 0));
  press("k");
  EXPECT_FALSE(screen().waitingFor().has_value());
  EXPECT_EQ(settings().key(KeyAction::Jump), "k");
  EXPECT_EQ(onDisk()["keys"]["jump"], nlohmann::json::array({"k", "space"}));
  EXPECT_EQ(screen().label("key.jump.0"), "K");

  // Onto another action's key: the two swap.
  tapButton("key.left.0");
  press("k");
  EXPECT_EQ(settings().key(KeyAction::Left), "k");
  EXPECT_EQ(settings().key(KeyAction::Jump), "left");

  // A second key: the default one it replaces steers nothing any more.
  tapButton("key.right.1");
  press("l");
  EXPECT_EQ(settings().key(KeyAction::Right, 1), "l");
  EXPECT_EQ(screen().label("key.right.1"), "L");
  ASSERT_NE(engine().input.binding("l"), nullptr);
  EXPECT_EQ(engine().input.binding("l")->control, "right");
  EXPECT_EQ(engine().input.binding("d"), nullptr);

  // A gamepad button or a click cancels the wait and binds nothing.
  tapButton("key.retry.0");
  press("pad_a");
  EXPECT_EQ(settings().key(KeyAction::Retry), "r");
  tapButton("key.retry.0");
  tapButton("resetKeys");
  EXPECT_FALSE(screen().waitingFor().has_value());
  EXPECT_EQ(settings().key(KeyAction::Left), "k");  // the click only cancelled

  tapButton("resetKeys");
  EXPECT_EQ(settings().keys(), Settings::defaultKeys());
  EXPECT_EQ(onDisk()["keys"]["left"], nlohmann::json::array({"left", "a"}));
  ASSERT_NE(engine().input.binding("d"), nullptr);
  EXPECT_EQ(engine().input.binding("d")->control, "right");
}

TEST_F(SettingsScreen, KeysGoAlongTheRowsToTheGhostButtonAndEnterTurnsItOff) {
  openByGear();
  // Gives an empty name while nothing has the focus, so the loop below keeps pressing Down. Its
  // limit of eight presses turns a focus that never arrives into a failed ASSERT, not an endless
  // loop.
  auto focusName = [this] {
    const eng::DisplayObject* f = engine().input.focused();
    return f ? f->myName : std::string();
  };
  // Down the left-hand buttons, and Right along each row.
  for (int i = 0; i < 8 && focusName() != "buttons.auto"; ++i) press("down");
  ASSERT_EQ(focusName(), "buttons.auto");
  press("right");
  EXPECT_EQ(focusName(), "buttons.always");
  // Back to the left-hand button first, so that Down starts from the column the rows are lined up
  // on.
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
  // Collects from the whole panel tree. A std::function, because the lambda has to call itself for
  // a group's children. Empty texts are left out, since they show nothing that could collide.
  std::function<void(eng::DisplayObject&)> walk = [&](eng::DisplayObject& o) {
    if (o.hasTouchListener() && o.focusable) buttons.push_back(o.contentBounds());
    if (auto* text = dynamic_cast<eng::Text*>(&o); text && !text->text().empty())
      labels.push_back(o.contentBounds());
    if (auto* g = dynamic_cast<eng::Group*>(&o))
      for (const auto& child : g->children()) walk(*child);
  };
  walk(*panel);
  // Without this a walk that found no buttons would let the test pass with nothing compared.
  ASSERT_GT(buttons.size(), 10u);
  int checked = 0;
  for (const eng::Bounds& l : labels) {
    const float cx = (l.xMin + l.xMax) / 2, cy = (l.yMin + l.yMax) / 2;
    // A text whose centre lies inside a button counts as that button's caption and is skipped, as
    // it overlaps the button on purpose.
    bool onButton = false;  // a button's own caption
    for (const eng::Bounds& b : buttons)
      onButton |= cx > b.xMin && cx < b.xMax && cy > b.yMin && cy < b.yMax;
    if (onButton) continue;
    ++checked;
    for (const eng::Bounds& b : buttons) {
      if (b.yMax <= l.yMin || b.yMin >= l.yMax) continue;  // another row
      // Only one of the two differences can be positive, on the side where the button lies. A
      // label at 10..50 and a button at 60..90 give max(10, -80) = 10; a button at 45..90 gives
      // -5, an overlap, and fails.
      const float gap = std::max(b.xMin - l.xMax, l.xMin - b.xMax);
      EXPECT_GE(gap, 4) << "a label at x " << l.xMin << ".." << l.xMax << ", a button at " << b.xMin
                        << ".." << b.xMax;
    }
  }
  EXPECT_GE(checked, 7);
}

// Escape or a gamepad button cancels a key button's wait, and Back never lands on a key the
// menus move or press with, neither taken nor swapped there; no two actions share a key but
// Confirm's. A key refused says why on the board and the button goes on waiting.
TEST_F(SettingsScreen, EscapeCancelsAWaitAndBackKeepsOffTheMenuKeys) {
  openByGear();
  tapButton("keysPage");
  using A = KeyAction;
  using Slots = std::array<std::string, kKeySlots>;
  auto with = [](std::initializer_list<std::pair<A, Slots>> moved) {
    KeyMap keys = Settings::defaultKeys();
    for (const auto& [action, slots] : moved) keys[static_cast<int>(action)] = slots;
    return keys;
  };
  struct Case {
    const char* backFirst;  // Back's first key moved here before, or null
    const char *button, *key;
    KeyMap keys;
    const char* refusal = nullptr;  // the reason shown, when the key is refused
  };
  const KeyMap defaults = Settings::defaultKeys();
  const KeyMap backOnQ = with({{A::Back, {"q", "backspace"}}});
  const char* steers = "Back cannot take a menu key";
  for (const Case& c : {
           Case{nullptr, "key.jump.0", "escape", defaults},
           Case{nullptr, "key.back.0", "escape", defaults},
           Case{nullptr, "key.left.0", "pad_b", defaults},
           Case{nullptr, "key.right.1", "pad_start", defaults},
           Case{nullptr, "key.back.0", "up", defaults, steers},
           Case{nullptr, "key.back.0", "enter", defaults, steers},
           Case{nullptr, "key.back.1", "space", defaults, steers},
           Case{nullptr, "key.confirm.0", "backspace", defaults,
                "Back and Confirm need their own keys"},
           Case{nullptr, "key.back.0", "q", backOnQ}, Case{"q", "key.jump.0", "escape", backOnQ},
           Case{"q", "key.jump.0", "q", backOnQ, "Back would get a menu key"},
           Case{"q", "key.retry.0", "q",
                with({{A::Back, {"r", "backspace"}}, {A::Retry, {"q", ""}}})},
           Case{nullptr, "key.retry.1", "backspace",
                with({{A::Back, {"escape", ""}}, {A::Retry, {"r", "backspace"}}})},
           Case{nullptr, "key.jump.0", "down", with({{A::Jump, {"down", "space"}}})},
           Case{nullptr, "key.confirm.1", "x", with({{A::Confirm, {"enter", "x"}}})},  // shares
       }) {
    SCOPED_TRACE(testing::Message() << c.button << " " << c.key);
    tapButton("resetKeys");
    if (c.backFirst) {
      tapButton("key.back.0");
      press(c.backFirst);
    }
    tapButton(c.button);
    press(c.key);
    EXPECT_TRUE(screen().isOpen());
    EXPECT_EQ(settings().keys(), c.keys);
    if (c.refusal) {
      EXPECT_TRUE(screen().waitingFor().has_value());
      EXPECT_EQ(screen().hint().rfind(c.refusal, 0), 0u) << screen().hint();
      press("escape");
    }
    EXPECT_FALSE(screen().waitingFor().has_value());
    EXPECT_EQ(screen().hint(), "Back returns to Settings");
  }
  // Back leaves the keys' page for the main one, and then the board.
  press("escape");
  EXPECT_NE(screen().button("musicDown"), nullptr);
  EXPECT_EQ(screen().hint(), "Back closes");
  press("escape");
  EXPECT_FALSE(screen().isOpen());
}

// A refused key keeps the wait: the next key pressed still binds.
TEST_F(SettingsScreen, AfterARefusedKeyTheNextKeyBinds) {
  openByGear();
  tapButton("keysPage");
  tapButton("key.back.0");
  press("left");
  ASSERT_EQ(screen().waitingFor(), std::make_pair(KeyAction::Back, 0));
  press("q");
  EXPECT_FALSE(screen().waitingFor().has_value());
  EXPECT_EQ(settings().key(KeyAction::Back), "q");
  EXPECT_EQ(onDisk()["keys"]["back"], nlohmann::json::array({"q", "backspace"}));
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
  EXPECT_EQ(screen().hint(), "Back returns to Settings");  // Back leaves the page, not the board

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
  // The menu ignores taps while the panel is modal; reaching the map shows that Done gave the
  // touches back.
  t.tap(M::kPlay.x, M::kPlay.y);
  EXPECT_EQ(t.sceneName(), "mapaFases");
}

}  // namespace
}  // namespace lumidor
