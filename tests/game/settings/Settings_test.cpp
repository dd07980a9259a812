#include "game/desktop/settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>

#include "../../support/TestGame.h"
#include "engine/system/Trace.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class SettingsFile : public ::testing::Test {
 protected:
  test::TempDir dir;
  eng::Trace trace;
  std::vector<std::string> lines;
  Score2 files{dir.path(), &trace, [this](const std::string& l) { lines.push_back(l); }};

  Settings fresh() {
    return Settings(files, [this](const std::string& l) { lines.push_back(l); });
  }
  json onDisk() const { return json::parse(test::readText(dir.path() / kSettingsFile)); }
  void write(const std::string& text) { test::writeText(dir.path() / kSettingsFile, text); }
};

TEST_F(SettingsFile, DefaultsOnFirstUse) {
  Settings s = fresh();
  s.load();
  EXPECT_EQ(s.musicVolume(), 100);
  EXPECT_EQ(s.effectsVolume(), 100);
  EXPECT_FALSE(s.fullscreen());
  EXPECT_EQ(s.windowWidth(), Settings::kDefaultWindowW);
  EXPECT_EQ(s.windowHeight(), Settings::kDefaultWindowH);
  EXPECT_EQ(s.onScreenButtons(), OnScreenButtons::Auto);
  EXPECT_FALSE(s.banners());  // a desktop shows no banner unless asked
  EXPECT_TRUE(s.ghost());     // the best run's ghost, once there is one
  EXPECT_EQ(s.keys(), Settings::defaultKeys());
  EXPECT_TRUE(lines.empty());
  // Nothing is written until the player changes a setting.
  EXPECT_FALSE(fs::exists(dir.path() / kSettingsFile));
}

TEST_F(SettingsFile, RoundTripThroughTheFile) {
  Settings s = fresh();
  s.load();
  s.setMusicVolume(35);
  s.setEffectsVolume(0);
  s.setFullscreen(true);
  s.setWindowSize(1280, 800);
  s.setOnScreenButtons(OnScreenButtons::Never);
  s.setBanners(true);
  s.setGhost(false);
  ASSERT_TRUE(s.bindKey(KeyAction::Jump, "space"));
  ASSERT_TRUE(s.bindKey(KeyAction::Retry, "f5"));
  ASSERT_TRUE(s.save());

  EXPECT_EQ(onDisk(), json::parse(R"({"musicVolume":35,"effectsVolume":0,"fullscreen":true,
      "window":{"width":1280,"height":800},"onScreenButtons":"never","banners":true,
      "ghost":false,"keys":{"left":["left","a"],"right":["right","d"],"jump":["space","up"],
      "retry":["f5",""],"back":["escape","backspace"],"confirm":["enter","space"],
      "watch":["x",""]}})"));
  // Saved like the other tables: a last good copy beside it.
  EXPECT_TRUE(fs::exists(dir.path() / "settings.json.bak"));

  Score2 again(dir.path(), nullptr, {});
  Settings back(again, {});
  back.load();
  EXPECT_EQ(back.musicVolume(), 35);
  EXPECT_EQ(back.effectsVolume(), 0);
  EXPECT_TRUE(back.fullscreen());
  EXPECT_EQ(back.windowWidth(), 1280);
  EXPECT_EQ(back.windowHeight(), 800);
  EXPECT_EQ(back.onScreenButtons(), OnScreenButtons::Never);
  EXPECT_TRUE(back.banners());
  EXPECT_FALSE(back.ghost());
  EXPECT_EQ(back.key(KeyAction::Jump), "space");
  EXPECT_EQ(back.key(KeyAction::Retry), "f5");
  EXPECT_EQ(back.stored(), s.stored());
}

TEST_F(SettingsFile, UnknownFieldsSurviveASave) {
  write(R"({"musicVolume":40,"language":"pt","window":{"width":800,"height":600,"x":12},
            "keys":{"left":"j","dash":"k"}})");
  Settings s = fresh();
  s.load();
  EXPECT_EQ(s.musicVolume(), 40);
  EXPECT_EQ(s.key(KeyAction::Left), "j");
  EXPECT_EQ(s.key(KeyAction::Right), "right");  // not in the file: its default
  s.setEffectsVolume(70);
  s.setWindowSize(1024, 768);
  ASSERT_TRUE(s.bindKey(KeyAction::Jump, "w"));
  ASSERT_TRUE(s.save());

  const json disk = onDisk();
  EXPECT_EQ(disk["language"], "pt");
  EXPECT_EQ(disk["window"], json::parse(R"({"width":1024,"height":768,"x":12})"));
  EXPECT_EQ(disk["keys"]["dash"], "k");
  EXPECT_EQ(disk["keys"]["jump"], json::array({"w", "space"}));
  EXPECT_EQ(disk["effectsVolume"], 70);
  EXPECT_TRUE(lines.empty());
}

TEST_F(SettingsFile, AFieldItCannotUseIsDefaultedWithOneLineAndKeptInTheFile) {
  write(R"({"musicVolume":"loud","effectsVolume":30,"onScreenButtons":"smart",)"
        R"("keys":{"left":"a","right":"a"},"window":{"width":5}})");
  Settings s = fresh();
  s.load();
  EXPECT_EQ(s.musicVolume(), 100);
  EXPECT_EQ(s.effectsVolume(), 30);
  EXPECT_EQ(s.onScreenButtons(), OnScreenButtons::Auto);
  EXPECT_EQ(s.keys(), Settings::defaultKeys());  // a shared key: the whole table is not used
  EXPECT_EQ(s.windowWidth(), Settings::kDefaultWindowW);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("musicVolume, window, onScreenButtons, keys"), std::string::npos)
      << lines[0];
  // What the player did not change is written back as it was (a newer version's value).
  s.setEffectsVolume(31);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(onDisk()["musicVolume"], "loud");
  EXPECT_EQ(onDisk()["onScreenButtons"], "smart");
  s.setMusicVolume(90);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(onDisk()["musicVolume"], 90);
}

// The pad's settings: a dead zone of 10 to 60 %, rumble and pausing on a lost focus as true or
// false; anything else is refused with the one line and keeps its default.
TEST_F(SettingsFile, ThePadsSettingsReadTheirRangeAndRefuseTheRest) {
  struct Case {
    const char* file;
    int deadZone;
    bool rumble, pauseOnFocusLoss;
    const char* refused;  // the field the line names, or null
  };
  for (const Case& c : {
           Case{R"({"stickDeadZone":20,"rumble":false,"pauseOnFocusLoss":false})", 20, false, false,
                nullptr},
           Case{R"({"stickDeadZone":60.0})", 60, true, true, nullptr},
           Case{R"({"stickDeadZone":5})", 35, true, true, "stickDeadZone"},
           Case{R"({"stickDeadZone":70})", 35, true, true, "stickDeadZone"},
           Case{R"({"stickDeadZone":0.35})", 35, true, true, "stickDeadZone"},
           Case{R"({"rumble":1})", 35, true, true, "rumble"},
           Case{R"({"pauseOnFocusLoss":"no"})", 35, true, true, "pauseOnFocusLoss"},
       }) {
    SCOPED_TRACE(c.file);
    write(c.file);
    lines.clear();
    Settings s = fresh();
    s.load();
    EXPECT_EQ(s.stickDeadZone(), c.deadZone);
    EXPECT_EQ(s.rumble(), c.rumble);
    EXPECT_EQ(s.pauseOnFocusLoss(), c.pauseOnFocusLoss);
    ASSERT_EQ(lines.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(lines[0].find(c.refused), std::string::npos) << lines[0];
    }
  }
  Settings s = fresh();
  s.setStickDeadZone(90);
  s.setRumble(false);
  s.setPauseOnFocusLoss(false);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(onDisk()["stickDeadZone"], Settings::kMaxDeadZone);
  EXPECT_EQ(onDisk()["rumble"], false);
  EXPECT_EQ(onDisk()["pauseOnFocusLoss"], false);
}

// The pad's buttons keep the keyboard's rules: a clash swaps (with the other slot of the same
// action too), Confirm shares A with Jump, and Back never shares with Confirm.
TEST_F(SettingsFile, PadButtonsSwapOnAClashAndBackKeepsOffConfirm) {
  using P = PadAction;
  struct Case {
    P action;
    int slot;
    const char* input;
    bool taken;
    P other;  // an action whose buttons the case checks
    std::array<std::string, kPadSlots> otherHas;
  };
  for (const Case& c : {
           Case{P::Jump, 0, "pad_x", true, P::Watch, {"pad_a", ""}},  // swap
           Case{P::Left, 0, "stick_left", true, P::Left, {"stick_left", "pad_left"}},
           Case{P::Retry, 1, "pad_a", true, P::Jump, {"", ""}},          // the second slot had none
           Case{P::Confirm, 0, "pad_x", true, P::Watch, {"pad_x", ""}},  // shares
           Case{P::Back, 0, "pad_a", false, P::Back, {"pad_b", "pad_start"}},
           Case{P::Confirm, 0, "pad_start", false, P::Confirm, {"pad_a", ""}},
           Case{P::Jump, 0, "a", false, P::Jump, {"pad_a", ""}},
       }) {
    SCOPED_TRACE(testing::Message() << Settings::padActionName(c.action) << c.slot << c.input);
    Settings s = fresh();
    EXPECT_EQ(s.bindPad(c.action, c.slot, c.input), c.taken);
    EXPECT_EQ(s.padRefusal(c.action, c.slot, c.input).empty(), s.pad(c.action, c.slot) == c.input);
    EXPECT_EQ(s.pad()[static_cast<int>(c.other)], c.otherHas);
    if (!c.taken) {
      EXPECT_EQ(s.pad(), Settings::defaultPad());
    }
  }
  // Saved and read back; a file whose table breaks a rule is not used at all.
  Settings s = fresh();
  ASSERT_TRUE(s.bindPad(P::Jump, 0, "pad_x"));
  ASSERT_TRUE(s.save());
  EXPECT_EQ(onDisk()["pad"]["jump"], json::array({"pad_x", ""}));
  Settings again = fresh();
  again.load();
  EXPECT_EQ(again.pad(), s.pad());
  for (const char* bad : {R"({"pad":{"back":["pad_a",""]}})", R"({"pad":{"jump":["pad_y",""]}})",
                          R"({"pad":{"jump":"pad_a"}})", R"({"pad":{"jump":["x",""]}})"}) {
    write(bad);
    lines.clear();
    Settings f = fresh();
    f.load();
    EXPECT_EQ(f.pad(), Settings::defaultPad()) << bad;
    EXPECT_EQ(lines.size(), 1u) << bad;
  }
}

// The game speed: 50 to 100 in steps of 10 from the file; anything else is refused with the
// one line (full speed, and the file keeps it). The setter clamps and puts it on a step; a
// speed for this run only is never written.
TEST_F(SettingsFile, TheTimerIsOffLevelOrWorldAndAnythingElseIsOffWithOneLine) {
  struct Case {
    const char* value;
    TimerMode mode;
    bool refused;
  };
  for (const Case& c :
       {Case{"\"off\"", TimerMode::Off, false}, Case{"\"level\"", TimerMode::Level, false},
        Case{"\"world\"", TimerMode::World, false}, Case{"\"World\"", TimerMode::Off, true},
        Case{"1", TimerMode::Off, true}, Case{"null", TimerMode::Off, true}}) {
    SCOPED_TRACE(c.value);
    write(std::string(R"({"timer":)") + c.value + "}");
    lines.clear();
    Settings s = fresh();
    s.load();
    EXPECT_EQ(s.timer(), c.mode);
    ASSERT_EQ(lines.size(), c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_NE(lines[0].find("cannot use timer"), std::string::npos) << lines[0];
    }
  }
}

TEST_F(SettingsFile, TheGameSpeedIsAStepFrom50To100AndAnythingElseIsRefused) {
  struct Case {
    const char* value;
    int speed;
  };
  for (const Case& c : {Case{"50", 50}, Case{"70", 70}, Case{"100", 100}, Case{"80.0", 80},
                        Case{"40", 100}, Case{"110", 100}, Case{"75", 100}, Case{"-50", 100},
                        Case{"1e30", 100}, Case{"\"slow\"", 100}, Case{"null", 100}}) {
    SCOPED_TRACE(c.value);
    write(std::string(R"({"gameSpeed":)") + c.value + "}");
    lines.clear();
    Settings s = fresh();
    s.load();
    EXPECT_EQ(s.gameSpeed(), c.speed);
    const bool refused = c.speed == 100 && std::string(c.value) != "100";
    ASSERT_EQ(lines.size(), refused ? 1u : 0u);
    if (refused) {
      EXPECT_NE(lines[0].find("cannot use gameSpeed"), std::string::npos) << lines[0];
      s.setMusicVolume(90);
      ASSERT_TRUE(s.save());
      EXPECT_EQ(onDisk()["gameSpeed"], json::parse(c.value));  // kept as it was
    }
  }
  Settings s = fresh();
  s.load();
  for (auto [asked, kept] : {std::pair{20, 50}, std::pair{130, 100}, std::pair{75, 70}}) {
    s.setGameSpeed(asked);
    EXPECT_EQ(s.gameSpeed(), kept) << asked;
  }
  ASSERT_TRUE(s.save());
  EXPECT_EQ(onDisk()["gameSpeed"], 70);
  s.setGameSpeedForRun(60);
  EXPECT_EQ(s.gameSpeed(), 60);
  ASSERT_TRUE(s.save());
  EXPECT_EQ(onDisk()["gameSpeed"], 70);  // this run only
  s.setGameSpeed(80);                    // the player's own choice wins from then on
  EXPECT_EQ(s.gameSpeed(), 80);
  EXPECT_FALSE(Settings::offeredGameSpeed(45));
  EXPECT_TRUE(Settings::offeredGameSpeed(90));
}

struct Damaged {
  const char* name;
  const char* text;
};
void PrintTo(const Damaged& d, std::ostream* os) { *os << d.name; }

class DamagedSettings : public SettingsFile, public ::testing::WithParamInterface<Damaged> {};

TEST_P(DamagedSettings, IsMovedAsideWithOneLineAndTheRestIsUntouched) {
  const std::string grid = Score2::defaultGrid().dump();
  test::writeText(dir.path() / kLevelFile, grid);
  write(GetParam().text);

  Settings s = fresh();
  s.load();
  EXPECT_EQ(s.musicVolume(), 100);
  EXPECT_EQ(s.keys(), Settings::defaultKeys());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("settings.json is damaged"), std::string::npos) << lines[0];
  // The damaged file is kept, byte for byte; nothing else in the folder changed.
  EXPECT_EQ(test::readText(dir.path() / "settings.json.corrupt"), GetParam().text);
  EXPECT_EQ(test::readText(dir.path() / kLevelFile), grid);
  EXPECT_EQ(onDisk(), json::object());
}

struct Fallback {
  const char *name, *file, *named;
};
void PrintTo(const Fallback& f, std::ostream* os) { *os << f.name; }

class FallbackLine : public SettingsFile, public ::testing::WithParamInterface<Fallback> {};

// The one line names every field the file could not give, a key no keyboard has included.
TEST_P(FallbackLine, NamesEveryFieldItFellBackOn) {
  write(GetParam().file);
  Settings s = fresh();
  s.load();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(GetParam().named), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, FallbackLine,
    ::testing::Values(
        Fallback{"volumeAndNoSuchKey", R"({"musicVolume":"loud","keys":{"jump":"nosuchkey"}})",
                 ": cannot use musicVolume, keys;"},
        Fallback{"returnIsEnter", R"({"keys":{"jump":"return"}})", ": cannot use keys;"},
        Fallback{"backOnAnArrow", R"({"keys":{"back":"up","jump":"escape"}})",
                 ": cannot use keys;"},
        Fallback{"bannersOnly", R"({"banners":1,"keys":{"jump":"space"}})",
                 ": cannot use banners;"}),
    eng::test::PrintedName());

struct KeyRule {
  const char* name;
  const char* keys;  ///< the "keys" object of the file
  bool used;         ///< the screen could have made it: the table is used
};
void PrintTo(const KeyRule& r, std::ostream* os) { *os << r.name; }

class KeyRules : public SettingsFile, public ::testing::WithParamInterface<KeyRule> {};

// The file binds only what the settings screen could have bound: Escape belongs to Back alone,
// and Back takes no key the menus steer with.
TEST_P(KeyRules, TheFileKeepsTheScreensRules) {
  const KeyRule& r = GetParam();
  write(std::string(R"({"keys":)") + r.keys + "}");
  Settings s = fresh();
  s.load();
  if (r.used) {
    EXPECT_NE(s.keys(), Settings::defaultKeys());
    EXPECT_TRUE(lines.empty());
    return;
  }
  EXPECT_EQ(s.keys(), Settings::defaultKeys());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(": cannot use keys;"), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, KeyRules,
    ::testing::Values(KeyRule{"jumpOnEscape", R"({"jump":"escape","back":"backspace"})", false},
                      KeyRule{"retryOnEscape", R"({"retry":"escape","back":"q"})", false},
                      KeyRule{"leftOnEscapeBackUnset", R"({"left":"escape"})", false},
                      KeyRule{"backOnEnter", R"({"back":"enter"})", false},
                      KeyRule{"backOnSpace", R"({"back":"space","jump":"up"})", false},
                      KeyRule{"backOnDown", R"({"back":"down"})", false},
                      KeyRule{"backOnBackspace", R"({"back":"backspace"})", true},
                      KeyRule{"jumpOnW", R"({"jump":"w"})", true},
                      KeyRule{"secondKeys", R"({"left":["left","k"],"retry":["r","f5"]})", true},
                      KeyRule{"emptySlots", R"({"watch":["",""]})", true},
                      KeyRule{"confirmOnBacksKey",
                              R"({"confirm":["backspace",""],"back":["escape","backspace"]})",
                              false},
                      KeyRule{"watchOnEscape", R"({"watch":["x","escape"]})", false},
                      KeyRule{"oneKeyTwice", R"({"left":["j","j"]})", false},
                      KeyRule{"oneSlot", R"({"jump":["up"]})", false},
                      KeyRule{"noSuchKey", R"({"jump":["up","nosuchkey"]})", false}),
    eng::test::PrintedName());

TEST_F(SettingsFile, TheScreenNeverPutsEscapeOnAnotherAction) {
  Settings s = fresh();
  s.load();
  EXPECT_FALSE(s.bindKey(KeyAction::Jump, "escape"));
  // Back moving onto Jump's key would hand Jump the freed Escape.
  ASSERT_TRUE(s.bindKey(KeyAction::Jump, "w"));
  EXPECT_FALSE(s.bindKey(KeyAction::Back, "w"));
  EXPECT_EQ(s.key(KeyAction::Back), "escape");
  EXPECT_EQ(s.key(KeyAction::Jump), "w");
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings,
                         ::testing::Values(Damaged{"notJson", "{\"musicVolume\": 4"},
                                           Damaged{"empty", ""}, Damaged{"anArray", "[100, 100]"},
                                           Damaged{"aNumber", "42"}),
                         eng::test::PrintedName());

TEST_F(SettingsFile, ADamagedFileFallsBackToTheLastGoodCopy) {
  Settings s = fresh();
  s.load();
  s.setMusicVolume(20);
  ASSERT_TRUE(s.save());
  write("[]");
  Settings back = fresh();
  back.load();
  EXPECT_EQ(back.musicVolume(), 20);
  EXPECT_EQ(lines.size(), 1u);
}

TEST_F(SettingsFile, TwoActionsNeverShareAKey) {
  Settings s = fresh();
  s.load();
  // Jump onto Left's key: Left takes Jump's old key.
  ASSERT_TRUE(s.bindKey(KeyAction::Jump, "left"));
  EXPECT_EQ(s.key(KeyAction::Jump), "left");
  EXPECT_EQ(s.key(KeyAction::Left), "up");
  ASSERT_TRUE(s.bindKey(KeyAction::Back, "q"));
  ASSERT_TRUE(s.bindKey(KeyAction::Retry, "q"));
  EXPECT_EQ(s.key(KeyAction::Retry), "q");
  EXPECT_EQ(s.key(KeyAction::Back), "r");
  // The second slots alike: onto the action's own first key the two change places, onto
  // another's they swap; Confirm shares (Space jumps and presses), but never with Back.
  ASSERT_TRUE(s.bindKey(KeyAction::Right, "right", 1));
  EXPECT_EQ(s.keys()[static_cast<int>(KeyAction::Right)],
            (std::array<std::string, 2>{"d", "right"}));
  ASSERT_TRUE(s.bindKey(KeyAction::Watch, "a", 1));
  EXPECT_EQ(s.key(KeyAction::Left, 1), "");
  ASSERT_TRUE(s.bindKey(KeyAction::Confirm, "x", 1));
  EXPECT_EQ(s.key(KeyAction::Watch), "x");
  EXPECT_FALSE(s.bindKey(KeyAction::Confirm, "backspace", 1));
  EXPECT_EQ(s.keyRefusal(KeyAction::Confirm, "backspace", 1),
            "Back and Confirm need their own keys");
  EXPECT_FALSE(s.bindKey(KeyAction::Back, "enter", 1));
  EXPECT_TRUE(Settings::keysFit(s.keys()));
  std::set<std::string> taken;
  for (int a = 0; a < kKeyActions; ++a)
    for (const std::string& k : s.keys()[a])
      if (!k.empty() && a != static_cast<int>(KeyAction::Confirm)) {
        EXPECT_TRUE(taken.insert(k).second) << k;
      }

  for (const char* input : {"pad_a", "stick_left", "focus_lost", "f11", "", "Left", "a b"}) {
    EXPECT_FALSE(s.bindKey(KeyAction::Left, input)) << input;
  }
  EXPECT_EQ(s.key(KeyAction::Left), "up");
  s.resetKeys();
  EXPECT_EQ(s.keys(), Settings::defaultKeys());
}

}  // namespace
}  // namespace lumidor
