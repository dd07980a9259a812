// Random numbers, quit and links, the documents folder, the alert, the banner and the
// leaderboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "../support/Headless.h"
#include "../support/RefusedWrites.h"
#include "engine/display/Display.h"
#include "engine/display/DisplayObject.h"
#include "engine/display/Geometry.h"
#include "engine/display/Group.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Events.h"
#include "engine/input/Input.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "engine/system/Leaderboard.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "engine/system/Random.h"
#include "engine/system/Trace.h"

namespace eng {
namespace {

using test::HeadlessEngine;

// Pulls the text of the trace's "log" events out of memory in the order they were logged. The
// tests compare the length of this list as well as its words, so a fault reported twice fails as
// surely as one not reported.
std::vector<std::string> logLines(const Engine& e) {
  std::vector<std::string> out;
  for (const auto& ev : e.trace.named("log")) out.push_back(ev["text"]);
  return out;
}

Vec2 centreOf(const DisplayObject& obj) {
  const Bounds b = obj.contentBounds();
  return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
}

// Each phase gets a frame of its own, so the listeners have seen both the press and the release by
// the time this returns and callers can check results at once.
void tap(Engine& e, Vec2 p) {
  e.input.queueTouch(TouchPhase::Began, p.x, p.y, 1);
  e.runFrame();
  e.input.queueTouch(TouchPhase::Ended, p.x, p.y, 1);
  e.runFrame();
}

// ---- Random

TEST(RandomTest, SameSeedSameNumbersAlwaysWithinOneToN) {
  // 2000 draws are plenty even for the widest range: with n = 180 a given value is missed with a
  // chance of (179/180)^2000, about 0.000015, so the expected number of missing values is about
  // 0.003. The seed is fixed, so a pass does not depend on luck.
  for (const int n : {1, 2, 6, 180}) {
    // The two generators run in lockstep: b must be drawn from exactly once for each draw from a,
    // or the comparison would set different positions of the same sequence against each other.
    Random a(42), b(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = a.upTo(n);
      ASSERT_EQ(v, b.upTo(n));
      ASSERT_GE(v, 1);
      ASSERT_LE(v, n);
      seen.insert(v);
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(n)) << "every value comes up for n=" << n;
  }
  // Whole sequences are compared because a single draw from 1000 can agree by chance; twenty in a
  // row practically cannot.
  Random a(1), c(2);
  std::vector<int> fromA, fromC;
  for (int i = 0; i < 20; ++i) {
    fromA.push_back(a.upTo(1000));
    fromC.push_back(c.upTo(1000));
  }
  EXPECT_NE(fromA, fromC);
  EXPECT_EQ(a.upTo(0), 1);  // no undefined distribution for a bad n
  // The bounds are given in reverse on purpose: between must still land in -5..5.
  for (int i = 0; i < 50; ++i) {
    const int v = a.between(5, -5);
    EXPECT_GE(v, -5);
    EXPECT_LE(v, 5);
  }
}

// ---- Platform

TEST(PlatformTest, QuitIsTracedOnceAndOnlyWebLinksOpen) {
  HeadlessEngine h;
  Engine& e = *h.engine;
  e.platform.quit();
  // The second request leaves the flag set but must not add another "quit" event.
  e.platform.quit();
  EXPECT_TRUE(e.platform.quitRequested());
  EXPECT_EQ(e.trace.named("quit").size(), 1u);

  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {"https://lumidor.example.org/community", true},
      {"HTTP://lumidor.example.org/", true},
      {"javascript:alert(1)", false},
      {"file:///etc/passwd", false},
      {"https://", false},
      {"https://a.example/x; rm -rf ~", false},
      {"https://a.example/\nsecond", false},
      {"ftp://lumidor.example.org/", false},
  };
  for (const auto& c : cases) {
    // Counted afresh for each case because log lines pile up in the one trace. A refused link adds
    // exactly one line, an opened one none.
    const auto before = logLines(e).size();
    e.platform.openURL(c.url);
    // Opened or refused, the request leaves a "link" event with the address as given; the presence
    // of a "refused" field is what tells the two apart.
    const auto link = e.trace.named("link").back();
    EXPECT_EQ(link["url"], c.url);
    EXPECT_EQ(link.contains("refused"), !c.opens) << c.url;
    EXPECT_EQ(logLines(e).size(), before + (c.opens ? 0 : 1)) << c.url;
  }
}

TEST(PlatformTest, DocumentsFolderIsCreatedOrReportedNeverThrown) {
  test::TempDir dir;
  Trace trace;
  // Neither "a" nor "b" exists yet, so the whole chain of folders has to be created.
  Platform made(dir / "a" / "b", trace, true);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
  EXPECT_TRUE(made.documentsError().empty());

  // A plain file as the parent makes creating the folder impossible whatever the permissions, so
  // this also fails when the tests run as root.
  test::writeFile(dir / "plain-file", "x");
  Platform blocked(dir / "plain-file" / "docs", trace, true);
  EXPECT_FALSE(blocked.documentsError().empty());

  // The engine logs it as one line and goes on.
  EngineOptions o = headlessOptions(dir / "plain-file" / "docs");
  Engine e(o);
  // Read before the first frame, so the line must come from the engine's construction.
  const auto lines = logLines(e);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot be created"), std::string::npos);
  e.runFrames(2);
}

// ---- Native alert

class AlertTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Rect& button = e.display.newRect(e.stage.sceneGroup(), 200, 140, 80, 40);
    // The three listeners stand for the game behind the alert. While it is shown their counters
    // and key list must not change; any change means input leaked past the alert.
    button.setTouchListener([this](const TouchEvent&) {
      ++sceneTouches;
      return true;
    });
    e.events.addTouch([this](const TouchEvent&) {
      ++globalTouches;
      return false;
    });
    e.events.addKey([this](const KeyEvent& k) {
      keys.push_back(k.keyName);
      return false;
    });
  }
  // Returns what show returns: true when the alert opened, false when one was already up. The
  // callback records the index of the button, 0 for "Yes" and 1 for "No".
  bool showQuit() {
    return e.alert.show("Lumidor", "Wanted exit to the game ?", {"Yes", "No"},
                        [this](int i) { choices.push_back(i); });
  }

  HeadlessEngine h;
  // Refers into h, so h must stay declared above it: members are initialised in order of
  // declaration.
  Engine& e = *h.engine;
  int sceneTouches = 0;
  int globalTouches = 0;
  std::vector<std::string> keys;
  std::vector<int> choices;
};

TEST_F(AlertTest, TakesEveryTouchAndReportsTheChoiceOnce) {
  ASSERT_TRUE(showQuit());
  EXPECT_TRUE(e.alert.isShown());
  EXPECT_NE(e.stage.modal.get(), nullptr);
  const auto shown = e.trace.named("alert");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]["title"], "Lumidor");
  EXPECT_EQ(shown[0]["message"], "Wanted exit to the game ?");
  EXPECT_EQ(shown[0]["buttons"], nlohmann::json({"Yes", "No"}));

  // The scene's button lies under the panel; a corner lies under the dim layer only.
  for (const Vec2 p : {Vec2{10, 10}, Vec2{470, 310}}) tap(e, p);
  EXPECT_EQ(sceneTouches, 0);
  EXPECT_EQ(globalTouches, 0);
  EXPECT_TRUE(e.alert.isShown());

  const auto buttons = e.alert.buttonObjects();
  ASSERT_EQ(buttons.size(), 2u);
  // The point is worked out once, before the tap closes the alert, and used again afterwards to
  // show that the same spot no longer answers.
  const Vec2 no = centreOf(*buttons[1]);
  tap(e, no);
  EXPECT_EQ(choices, std::vector<int>{1});
  EXPECT_FALSE(e.alert.isShown());
  EXPECT_EQ(e.stage.modal.get(), nullptr);
  const auto chosen = e.trace.named("alertChoice");
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0]["index"], 1);
  EXPECT_EQ(chosen[0]["button"], "No");

  tap(e, no);  // the dialog is gone: nothing more is reported
  EXPECT_EQ(choices.size(), 1u);
  // Choosing with no alert up must not run the old callback again.
  e.alert.choose(0);
  EXPECT_EQ(choices.size(), 1u);
}

TEST_F(AlertTest, ASecondShowWhileShownIsIgnored) {
  ASSERT_TRUE(showQuit());
  // The 99 would turn up in choices if this alert had replaced the first one or its callback had
  // been kept.
  EXPECT_FALSE(e.alert.show("Other", "ignored", {"OK"}, [this](int) { choices.push_back(99); }));
  EXPECT_EQ(e.trace.named("alert").size(), 1u);
  EXPECT_EQ(e.alert.buttons(), (std::vector<std::string>{"Yes", "No"}));
  e.alert.choose(0);
  EXPECT_EQ(choices, std::vector<int>{0});
  // A choice callback may show the next alert at once.
  ASSERT_TRUE(e.alert.show("A", "B", {"OK"}, [this](int) { EXPECT_TRUE(showQuit()); }));
  // The callback calls showQuit, which succeeds only if the first alert counts as closed before
  // its callback runs. Two buttons afterwards prove that the quit alert is up and not the one with
  // "OK".
  e.alert.choose(0);
  EXPECT_TRUE(e.alert.isShown());
  EXPECT_EQ(e.alert.buttons().size(), 2u);
}

TEST_F(AlertTest, KeysGoToTheAlertAndNeverReachTheGame) {
  // The dialog opens on its safe answer: Enter and Space act on the focused button, the arrows
  // move the focus first, Escape picks the last button.
  struct Case {
    std::vector<const char*> keys;
    int expected;
  };
  // Focus opens on index 1, so "left", "enter" gives 0 and "left", "right", "enter" gives 1. The
  // case "left", "escape" separates the two rules: focus is on 0 by then, yet Escape still gives
  // 1.
  for (const Case& c : {Case{{"enter"}, 1}, Case{{"space"}, 1}, Case{{"back"}, 1},
                        Case{{"escape"}, 1}, Case{{"left", "enter"}, 0},
                        Case{{"left", "right", "enter"}, 1}, Case{{"left", "escape"}, 1}}) {
    SCOPED_TRACE(c.keys.back());
    // The fixture is shared by all the rounds, so what one round recorded must not count for the
    // next.
    choices.clear();
    keys.clear();
    ASSERT_TRUE(showQuit());
    e.runFrame();
    for (const char* key : c.keys) {
      e.routeKey(key, KeyPhase::Down);
      e.routeKey(key, KeyPhase::Up);  // the key-up of the key that chose is swallowed too
      e.runFrame();
    }
    e.runFrame();
    EXPECT_EQ(choices, std::vector<int>{c.expected});
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(e.alert.isShown());
  }
  // With no alert, "back" reaches the game's key listeners.
  e.routeKey("back", KeyPhase::Down);
  e.runFrame();
  EXPECT_EQ(keys, std::vector<std::string>{"back"});
}

TEST_F(AlertTest, FocusOpensOnTheLastButtonAndMovesOnlyBetweenItsButtons) {
  Rect& before = e.display.newRect(e.stage.sceneGroup(), 10, 10, 40, 40);
  before.setTouchListener([](const TouchEvent&) { return true; });
  // Set before the alert opens, so that there is an earlier focus to go back to when it closes.
  e.input.setFocus(&before);
  ASSERT_TRUE(showQuit());
  const auto buttons = e.alert.buttonObjects();
  e.runFrame();
  EXPECT_EQ(e.input.focused(), buttons[1]);
  e.input.moveFocus(1, 0);  // nothing further right
  e.runFrame();
  EXPECT_EQ(e.input.focused(), buttons[1]);
  e.input.moveFocus(-1, 0);
  e.runFrame();
  EXPECT_EQ(e.input.focused(), buttons[0]);
  e.input.moveFocus(1, 0);
  e.runFrame();
  EXPECT_EQ(e.input.focused(), buttons[1]);
  e.input.pressFocus();
  e.runFrame();
  e.runFrame();
  EXPECT_EQ(choices, std::vector<int>{1});
  // Closed: the focus is back where it was.
  EXPECT_EQ(e.input.focused(), &before);
}

// ---- Banner

TEST(BannerTest, ShowsAtItsTopEdgeOnScreenOpensItsPageAndHides) {
  HeadlessEngine h;
  Engine& e = *h.engine;
  Banner& b = e.banner;
  b.setTarget("https://lumidor.example.org/community");
  b.init("admob", "unit", nullptr);
  b.init("admob", "unit", nullptr);  // harmless again
  struct Case {
    float y, top;
  };
  for (const Case c : {Case{0, 0}, Case{100, 100}, Case{270, 270}, Case{290, 270}}) {
    // There is no hide between rounds, so show must also move a strip that is already up. Asked
    // for 290, it stays at 270, the lowest top that keeps it on screen.
    b.show("banner", c.y);
    ASSERT_TRUE(b.isShown());
    const Bounds r = b.strip()->contentBounds();
    EXPECT_NEAR(r.yMin, c.top, 1.5f) << c.y;
    EXPECT_NEAR(r.yMax - r.yMin, Banner::kHeight, 3.0f);
    EXPECT_NEAR((r.xMin + r.xMax) / 2, 240, 1.5f);
  }
  EXPECT_EQ(e.stage.system().numChildren() > 0, true);

  tap(e, centreOf(*b.strip()));
  // Exactly one link: the four shows opened nothing by themselves, and the press and release of
  // one tap count as one opening.
  ASSERT_EQ(e.trace.named("link").size(), 1u);
  EXPECT_EQ(e.trace.named("link")[0]["url"], "https://lumidor.example.org/community");

  b.hide();
  b.hide();
  EXPECT_FALSE(b.isShown());
  b.setEnabled(false);
  const auto before = e.trace.named("banner").size();
  b.show("banner", 0);
  EXPECT_FALSE(b.isShown());  // nothing drawn, but the request is traced as ever
  ASSERT_EQ(e.trace.named("banner").size(), before + 1);
  EXPECT_EQ(e.trace.named("banner").back()["op"], "show");
  // The banner is off and not shown here, yet this call is traced too: it is the "hide" found at
  // the end of the list below.
  b.hide();
  const auto ops = e.trace.named("banner");
  EXPECT_EQ(ops[0]["op"], "init");
  EXPECT_EQ(ops[2]["op"], "show");
  EXPECT_EQ(ops.back()["op"], "hide");
}

// ---- Leaderboard

class LeaderboardTest : public ::testing::Test {
 protected:
  std::filesystem::path file() const { return h.dir / Leaderboard::kFile; }
  HeadlessEngine h;
  Engine& e = *h.engine;
};

TEST_F(LeaderboardTest, ListsOneRowPerRunBestFirstWithItsDate) {
  Leaderboard& lb = e.leaderboard;
  std::string day = "2026-12-20";
  // The day is captured by reference, so assigning to it later changes the date given to the
  // scores that follow.
  lb.setToday([&day] { return day; });
  // A win hands in 140, its result screen 140 again, a lost run's result screen 140 once more.
  for (long long v : {140LL, 140LL, 140LL}) lb.setHighScore("world1", v);
  day = "2026-12-21";
  // Six requests make three rows: 140 three times is one run, 82 twice is another, and 150 is the
  // third.
  for (long long v : {82LL, 82LL, 150LL}) lb.setHighScore("world1", v);
  EXPECT_EQ(e.trace.named("leaderboard").size(), 6u);  // every request is still traced
  const auto rows = lb.rows("world1");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].value, 150);
  EXPECT_EQ(rows[0].date, "2026-12-21");
  EXPECT_EQ(rows[1].value, 140);
  EXPECT_EQ(rows[1].date, "2026-12-20");
  EXPECT_EQ(rows[2].value, 82);
  EXPECT_EQ(lb.best("world1"), 150);
  // The screen shows those rows.
  lb.show("leaderboards");
  std::vector<std::string> texts;
  // A std::function, because the lambda has to call itself to go down through nested groups.
  std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
    if (auto* t = dynamic_cast<Text*>(&o)) texts.push_back(t->text());
    if (auto* g = dynamic_cast<Group*>(&o)) {
      for (const auto& c : g->children()) walk(*c);
    }
  };
  walk(e.stage.system());
  // Exactly one match, since a repeated request must not show up as a second row on the screen
  // either.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "140"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "2026-12-20"), 1);
  lb.closeScreen();
}

TEST_F(LeaderboardTest, AnOlderFileOfBareScoresStillReadsAsRunsWithoutADate) {
  // The fixture's engine already exists when this file is written, so the test relies on the
  // leaderboard reading its file no earlier than its first use.
  test::writeFile(file(),
                  R"({"player":"Ana","categories":{"world1":{"best":90,"history":[40,90]}}})");
  const auto rows = e.leaderboard.rows("world1");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].value, 90);
  EXPECT_EQ(rows[0].date, "");
  EXPECT_FALSE(std::filesystem::exists(h.dir / "leaderboard.json.corrupt"));
}

TEST_F(LeaderboardTest, KeepsTheBestAndTheHistoryInAValidFile) {
  Leaderboard& lb = e.leaderboard;
  lb.init("google", nullptr);
  lb.login();
  // The values are out of order and one is negative: history keeps them as handed in, while the
  // top three are sorted to 130, 50, 45 and leave out -20.
  for (long long v : {50LL, 130LL, -20LL, 45LL}) lb.setHighScore("world1", v);
  EXPECT_EQ(lb.best("world1"), 130);
  EXPECT_EQ(lb.history("world1"), (std::vector<long long>{50, 130, -20, 45}));
  EXPECT_EQ(lb.top("world1", 3), (std::vector<long long>{130, 50, 45}));

  // Written atomically: a complete file, no temp file left behind.
  const auto saved = nlohmann::json::parse(test::readFile(file()));
  EXPECT_EQ(saved["categories"]["world1"]["best"], 130);
  EXPECT_EQ(saved["categories"]["world1"]["history"].size(), 4u);
  EXPECT_TRUE(saved["player"].is_string());
  // Any other name in the folder, such as a temp file, fails here.
  for (const auto& entry : std::filesystem::directory_iterator(h.dir.path()))
    EXPECT_EQ(entry.path().filename(), Leaderboard::kFile);

  // A later run reads it back.
  Engine again(headlessOptions(h.dir.path()));
  EXPECT_EQ(again.leaderboard.best("world1"), 130);
  EXPECT_EQ(again.leaderboard.history("world1").size(), 4u);

  const auto requests = e.trace.named("leaderboard");
  ASSERT_GE(requests.size(), 3u);
  EXPECT_EQ(requests[0]["request"], "init");
  EXPECT_EQ(requests[1]["request"], "login");
  EXPECT_EQ(requests[2]["request"], "setHighScore");
  EXPECT_EQ(requests[2]["category"], "world1");
  EXPECT_EQ(requests[2]["value"], 50);
}

TEST_F(LeaderboardTest, ACorruptFileIsMovedAsideWithOneLine) {
  // Four kinds of damage: text that is not JSON, valid JSON of the wrong shape, a best score that
  // is a string, and a history with one string among its numbers.
  for (const std::string bad : {"{not json", "[1,2,3]", R"({"categories":{"w":{"best":"x"}}})",
                                R"({"categories":{"w":{"best":1,"history":[1,"2"]}}})"}) {
    test::TempDir dir;
    test::writeFile(dir / Leaderboard::kFile, bad);
    Engine fresh(headlessOptions(dir.path()));
    fresh.leaderboard.init("google", nullptr);
    EXPECT_EQ(fresh.leaderboard.best("w"), 0);
    // The set-aside copy must match byte for byte, so that nothing the player had is lost.
    EXPECT_EQ(test::readFile(dir / "leaderboard.json.corrupt"), bad);
    const auto lines = logLines(fresh);
    ASSERT_EQ(lines.size(), 1u) << bad;
    EXPECT_NE(lines[0].find("corrupt"), std::string::npos);
    // After the move the name is free again, and saving has to work as on a first run.
    fresh.leaderboard.setHighScore("w", 7);
    EXPECT_EQ(
        nlohmann::json::parse(test::readFile(dir / Leaderboard::kFile))["categories"]["w"]["best"],
        7);
  }
}

TEST_F(LeaderboardTest, AFailedSaveLogsAndKeepsTheOldFile) {
  // This first save succeeds and gives the file that the refused one must leave untouched.
  e.leaderboard.setHighScore("w", 10);
  const std::string before = test::readFile(file());
  // The temp file cannot be written (a file-size limit of 0; this stops root too).
  test::RefusedWrites refused;
  e.leaderboard.setHighScore("w", 20);
  EXPECT_EQ(e.leaderboard.best("w"), 20);  // the run goes on with it
  EXPECT_EQ(test::readFile(file()), before);
  const auto lines = logLines(e);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("cannot save"), std::string::npos);
}

TEST_F(LeaderboardTest, TheScreenIsModalAndClosesByItsButtonOrTheBackKey) {
  int sceneTouches = 0;
  // Covers the whole 480 by 320 scene, so a tap that slips past the screen is counted wherever it
  // lands.
  Rect& under = e.display.newRect(e.stage.sceneGroup(), 0, 0, 480, 320);
  under.setTouchListener([&](const TouchEvent& t) {
    // Counts the press alone, so one tap adds 1 and not 2.
    if (t.phase == TouchPhase::Began) ++sceneTouches;
    return true;
  });
  e.leaderboard.setHighScore("w", 5);
  e.leaderboard.show("leaderboards");
  EXPECT_TRUE(e.leaderboard.screenShown());
  EXPECT_EQ(e.trace.named("leaderboard").back()["request"], "leaderboards");
  tap(e, {20, 20});
  EXPECT_EQ(sceneTouches, 0);

  // The close button is the screen's only button, near its bottom.
  tap(e, {240, 160 + 145 - 28});
  EXPECT_FALSE(e.leaderboard.screenShown());
  // The same point that was blocked before now reaches the scene, which shows that closing gives
  // touches back.
  tap(e, {20, 20});
  EXPECT_EQ(sceneTouches, 1);

  std::vector<std::string> keys;
  e.events.addKey([&](const KeyEvent& k) {
    keys.push_back(k.keyName);
    return false;
  });
  e.leaderboard.show("leaderboards");
  // Sent straight after show with no frame between, and followed by its key-up: the game's
  // listener must see neither half.
  e.routeKey("back", KeyPhase::Down);
  e.routeKey("back", KeyPhase::Up);
  e.runFrame();
  EXPECT_FALSE(e.leaderboard.screenShown());
  EXPECT_TRUE(keys.empty());
}

}  // namespace
}  // namespace eng
