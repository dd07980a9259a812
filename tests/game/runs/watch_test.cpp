// Watching a best run: it plays in its level in the player's stead, only their back key is
// heard, nothing is saved, and it ends on its own result screen; one that no longer reaches its
// end is marked stale.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Platform.h"
#include "game/classes/DisplayInfo.h"
#include "game/desktop/settings/Settings.h"
#include "game/desktop/settings/SettingsApplier.h"
#include "runsFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

eng::Text* textIn(eng::Group& group, const std::string& text) {
  std::vector<eng::DisplayObject*> found;
  collect(
      group,
      [&](eng::DisplayObject& o) {
        auto* t = dynamic_cast<eng::Text*>(&o);
        return t && t->text() == text;
      },
      found);
  return found.empty() ? nullptr : static_cast<eng::Text*>(found.front());
}

reloadScene* result(TestGame& t) { return dynamic_cast<reloadScene*>(t.engine().scenes.current()); }
LevelSkeleton* level(TestGame& t) {
  return dynamic_cast<LevelSkeleton*>(t.engine().scenes.current());
}

/// The badge and its backing lie clear of the result screen's face.
void expectBadgeClearOfFace(const reloadScene& r) {
  ASSERT_TRUE(r.replayBadge.get() && r.face.get());
  const eng::Bounds b = r.replayBadge->contentBounds();
  const eng::Bounds f = r.face->contentBounds();
  EXPECT_LT(b.xMax + reloadScene::kBadgePad, f.xMin) << r.replayBadge->text();
  EXPECT_GE(b.xMin - reloadScene::kBadgePad, 0) << r.replayBadge->text();
}

/// Taps the watch icon of level 1 on the map.
void watchFromMap(TestGame& t) {
  eng::DisplayObject* icon = named(t, "watch.mundo01.fase1");
  ASSERT_NE(icon, nullptr);
  t.tap(icon->x(), icon->y());
  ASSERT_EQ(t.sceneName(), kLevel1);
  ASSERT_TRUE(t.game().runs.watching());
}

/// Runs the watched level frame by frame until it is left, calling `each` with the frame of
/// play before it runs; counts the frames whose hero stood where the run's ghost says.
struct Followed {
  int frames = 0;
  int matched = 0;
};
Followed follow(TestGame& t, const RunFile& run, const std::function<void(int)>& each = {}) {
  Followed f;
  while (level(t) && f.frames < 2000) {
    const eng::DisplayObject* hero = level(t)->hero();
    if (hero && static_cast<std::size_t>(f.frames) < run.ghost.size()) {
      const eng::Vec2 g = run.ghost[static_cast<std::size_t>(f.frames)];
      if (std::fabs(hero->x() - g.x) < 0.051f && std::fabs(hero->y() - g.y) < 0.051f) ++f.matched;
    }
    if (each) each(f.frames);
    t.frames(1);
    ++f.frames;
  }
  return f;
}

class Watching : public ::testing::Test {
 protected:
  void SetUp() override {
    playToResult(data.path(), kLevel1, "fase1-win");
    best = readRunFile(data / kBest1);
    before = snapshot(data.path());
  }
  TempDir data;
  RunFile best;
  std::map<std::string, std::string> before;
};

TEST_F(Watching, PlaysTheRunFrameForFrameAndChangesNoSavedTable) {
  auto t = gameOn(data.path(), "mapaFases");
  watchFromMap(*t);
  EXPECT_NE(textIn(t->engine().stage.overlay(), "replay"), nullptr);
  const Followed f = follow(*t, best);
  EXPECT_EQ(f.matched, static_cast<int>(best.ghost.size()));
  ASSERT_EQ(t->sceneName(), "reloadScene");
  t->frames(30);
  ASSERT_TRUE(result(*t));
  ASSERT_TRUE(result(*t)->watched());
  EXPECT_TRUE(result(*t)->watched()->won);
  EXPECT_FALSE(result(*t)->watched()->stale);
  EXPECT_EQ(result(*t)->replayBadge->text(), "replay");
  expectBadgeClearOfFace(*result(*t));
  EXPECT_EQ(t->engine().input.focused(), result(*t)->watchButton.get());
  // No table, score, leaderboard or kept run changed.
  EXPECT_TRUE(t->trace("save").empty());
  for (const auto& e : t->trace("leaderboard")) EXPECT_EQ(e["request"], "init") << e.dump();
  EXPECT_EQ(snapshot(data.path()), before);

  // Enter watches it again.
  t->engine().playerKey("enter", eng::KeyPhase::Down);
  t->engine().playerKey("enter", eng::KeyPhase::Up);
  t->frames(2);
  EXPECT_EQ(t->sceneName(), kLevel1);
  EXPECT_TRUE(t->game().runs.watching());
}

TEST_F(Watching, ASettingTheRunChangesAppliesWhileItPlaysAndIsNeitherSavedNorKept) {
  auto t = gameOn(data.path(), "mapaFases");
  watchFromMap(*t);
  t->frames(30);
  // As the settings screen does when the recorded player steps the music down.
  Settings& settings = t->game().settings;
  settings.setMusicVolume(10);
  EXPECT_TRUE(settings.save());
  t->game().settingsApplier.change();
  EXPECT_EQ(settings.musicVolume(), 10);
  follow(*t, best);
  ASSERT_TRUE(result(*t));
  EXPECT_FALSE(t->game().runs.watching());
  EXPECT_EQ(settings.musicVolume(), 100);  // the player's own again
  EXPECT_FALSE(settings.held());
  EXPECT_TRUE(t->trace("save").empty());
  EXPECT_EQ(snapshot(data.path()), before);
}

TEST_F(Watching, OnTheMapTheWatchKeyPlaysTheFocusedLevelsBestAndTheBadgeIsNoStop) {
  struct Device {
    const char* right;
    const char* left;
    const char* watch;
  };
  for (const Device& d : {Device{"right", "left", "x"}, Device{"pad_right", "pad_left", "pad_x"}}) {
    SCOPED_TRACE(d.watch);
    auto t = gameOn(data.path(), "mapaFases");
    eng::Engine& e = t->engine();
    const eng::DisplayObject* level1 = e.input.focused();
    ASSERT_NE(level1, nullptr);
    const eng::DisplayObject* badge = named(*t, "watch.mundo01.fase1");
    ASSERT_NE(badge, nullptr);
    // Right goes on to level 2, not to the badge; Left comes back to level 1.
    e.playerKey(d.right, eng::KeyPhase::Down);
    e.playerKey(d.right, eng::KeyPhase::Up);
    t->frames(1);
    EXPECT_NE(e.input.focused(), badge);
    EXPECT_NE(e.input.focused(), level1);
    EXPECT_GT(e.input.focused()->x(), level1->x());
    // The watch key on a level with no best run does nothing.
    e.playerKey(d.watch, eng::KeyPhase::Down);
    e.playerKey(d.watch, eng::KeyPhase::Up);
    t->frames(2);
    EXPECT_EQ(t->sceneName(), "mapaFases");
    e.playerKey(d.left, eng::KeyPhase::Down);
    e.playerKey(d.left, eng::KeyPhase::Up);
    t->frames(1);
    EXPECT_EQ(e.input.focused(), level1);
    e.playerKey(d.watch, eng::KeyPhase::Down);
    e.playerKey(d.watch, eng::KeyPhase::Up);
    t->frames(2);
    EXPECT_EQ(t->sceneName(), kLevel1);
    EXPECT_TRUE(t->game().runs.watching());
  }
}

TEST_F(Watching, TheMapsBadgeAndItsKeyLieClearOfTheFocusRing) {
  auto t = gameOn(data.path(), "mapaFases");
  const eng::DisplayObject* level1 = t->engine().input.focused();
  ASSERT_NE(level1, nullptr);
  // The ring: 3 points around the button, 2 points wide on each side of its line.
  const eng::Bounds button = level1->contentBounds();
  const float ringRight = button.xMax + 3 + 2;
  for (const char* name : {"watch.mundo01.fase1", "watchKey.mundo01.fase1"}) {
    const eng::DisplayObject* o = named(*t, name);
    ASSERT_NE(o, nullptr) << name;
    EXPECT_GT(o->contentBounds().xMin, ringRight) << name;
  }
  // On the keyboard the glyph is the watch key's cap.
  const auto* glyph = dynamic_cast<const eng::Group*>(named(*t, "watchKey.mundo01.fase1"));
  ASSERT_NE(glyph, nullptr);
  ASSERT_EQ(glyph->children().size(), 2u);
  EXPECT_EQ(dynamic_cast<const eng::Text&>(*glyph->children()[1]).text(), "X");
}

TEST_F(Watching, TheResultScreenOfAWinOffersTheBestRun) {
  auto t = playToResult(data.path(), kLevel1, "fase1-win");
  ASSERT_TRUE(result(*t));
  ASSERT_TRUE(result(*t)->watchButton.get());
  EXPECT_FALSE(result(*t)->watched());
  t->tap(result(*t)->watchButton->x(), result(*t)->watchButton->y());
  EXPECT_TRUE(t->game().runs.watching());
}

struct InputCase {
  std::string name;
  std::function<void(eng::Engine&)> act;
  bool leaves = false;
};
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

class WatchInput : public Watching, public ::testing::WithParamInterface<InputCase> {};

TEST_P(WatchInput, OnlyThePlayersBackKeyIsHeardAndItLeaves) {
  const InputCase& c = GetParam();
  auto t = gameOn(data.path(), "mapaFases");
  watchFromMap(*t);
  const Followed f = follow(*t, best, [&](int frame) {
    if (frame == 60 || frame == 200) c.act(t->engine());
  });
  if (c.leaves) {
    EXPECT_EQ(t->sceneName(), "mapaFases");
    EXPECT_LT(f.frames, 70);
    EXPECT_FALSE(t->game().runs.watching());
    EXPECT_EQ(readRunFile(data / kBest1).info.stale, false);
  } else {
    EXPECT_EQ(f.matched, static_cast<int>(best.ghost.size()));
    EXPECT_EQ(t->sceneName(), "reloadScene");
  }
  EXPECT_EQ(snapshot(data.path()), before);
}

auto key(const char* name) {
  return [name](eng::Engine& e) {
    e.playerKey(name, eng::KeyPhase::Down);
    e.playerKey(name, eng::KeyPhase::Up);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchInput,
    ::testing::Values(
        InputCase{"arrowKey", [](eng::Engine& e) { e.playerKey("left", eng::KeyPhase::Down); }},
        InputCase{"jumpKey", key("up")}, InputCase{"retryKey", key("r")},
        InputCase{"padA", key("pad_a")},
        InputCase{"touchOnLeft",
                  [](eng::Engine& e) { e.playerTouch(eng::TouchPhase::Began, 10, 280, 1); }},
        InputCase{"escape", key("escape"), true}, InputCase{"padBack", key("pad_b"), true}),
    eng::test::PrintedName());

TEST_F(Watching, ARunPlayedByTouchingTheButtonsPlaysAsItWasRecorded) {
  // The same run, as a finger on the on-screen buttons would have given it.
  std::string text = readText(data / kBest1);
  {
    auto probe = gameOn(data.path(), kLevel1);
    for (const char* name : {"left", "right", "jump"}) {
      const eng::Bounds b = probe->engine().input.control(name)->contentBounds();
      const std::string at = std::to_string((b.xMin + b.xMax) / 2) + " " +
                             std::to_string((b.yMin + b.yMax) / 2) + " 7";
      text =
          std::regex_replace(text, std::regex(std::string(" press ") + name), " touch began " + at);
      text = std::regex_replace(text, std::regex(std::string(" release ") + name),
                                " touch ended " + at);
    }
  }
  ASSERT_EQ(text.find(" press "), std::string::npos);
  writeText(data / kBest1, text);
  auto t = gameOn(data.path(), "mapaFases");
  watchFromMap(*t);
  const Followed f = follow(*t, best);
  EXPECT_EQ(f.matched, static_cast<int>(best.ghost.size()));
  ASSERT_TRUE(result(*t));
  ASSERT_TRUE(result(*t)->watched());
  EXPECT_TRUE(result(*t)->watched()->won);
  EXPECT_FALSE(t->logged("marked stale"));
}

/// A hand-made best run of level 1 whose input tries more than play.
struct TryCase {
  std::string name;
  /// Its input lines; PX PY is the pause button, SX SY and VX VY the overlay's two links.
  std::string lines;
};
void PrintTo(const TryCase& c, std::ostream* os) { *os << c.name; }

class WatchedRunTries : public ::testing::TestWithParam<TryCase> {};

TEST_P(WatchedRunTries, NothingButPlayAndTheRunIsMarkedStaleWithOneLine) {
  TempDir data;
  std::string lines = GetParam().lines;
  {
    // Where the pause button and the overlay's links are.
    auto probe = gameOn(data.path(), kLevel1);
    DisplayInfo& info = probe->game().displayInfo;
    auto at = [&](const char* name, const eng::DisplayObject* o) {
      ASSERT_NE(o, nullptr) << name;
      lines = std::regex_replace(lines, std::regex(std::string(name) + "X " + name + "Y"),
                                 std::to_string(o->x()) + " " + std::to_string(o->y()));
    };
    at("P", info.pauseButton.get());
    probe->tap(info.pauseButton->x(), info.pauseButton->y());
    at("S", info.socialIcon.get());
    at("V", info.videoIcon.get());
  }
  fs::remove_all(data / "runs");
  fs::create_directories(data / "runs");
  const std::string text =
      "# scene: mundo01.fase1\n# expect: win\n# frames: 120\n# version: 0.0.1\n# time: 100\n"
      "20 press right\n" +
      lines + "60 release right\n";
  writeText(data / kBest1, text);
  for (int watch = 0; watch < 2; ++watch) {
    SCOPED_TRACE(watch);
    auto t = gameOn(data.path(), "mapaFases");
    watchFromMap(*t);
    t->frames(200);
    EXPECT_FALSE(t->engine().platform.quitRequested());
    EXPECT_TRUE(t->trace("link").empty());
    EXPECT_TRUE(t->trace("alertChoice").empty());
    EXPECT_TRUE(t->trace("quit").empty());
    ASSERT_TRUE(result(*t));
    ASSERT_TRUE(result(*t)->watched());
    EXPECT_FALSE(result(*t)->watched()->won);
    EXPECT_TRUE(result(*t)->watched()->stale);
    int said = 0;
    for (const std::string& line : t->logLines()) {
      if (line.find("marked stale") == std::string::npos) continue;
      ++said;
      EXPECT_NE(line.find("at frame 30)"), std::string::npos) << line;  // its first try
    }
    EXPECT_EQ(said, watch == 0 ? 1 : 0);  // marked once, and so it stays
    EXPECT_EQ(readText(data / kBest1), "# stale: yes\n" + text);
    EXPECT_TRUE(t->trace("save").empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WatchedRunTries,
    ::testing::Values(TryCase{"exitQuestion", "30 key escape\n32 key left\n34 key enter\n"},
                      TryCase{"pauseAndLinks", "30 tap PX PY\n34 tap SX SY\n38 tap VX VY\n"},
                      TryCase{"backByPad", "30 key pad_start\n32 key pad_left\n34 key pad_a\n"},
                      TryCase{"focusPress", "30 key enter\n"},
                      TryCase{"windowFocus", "30 key focus_lost\n"},
                      TryCase{"pauseByName", "30 key pause\n32 key back\n"}),
    eng::test::PrintedName());

TEST_F(Watching, ARunThatNoLongerReachesItsEndIsMarkedStaleOnceAndNeverHangs) {
  // As if recorded on another version: the same header, half of its input.
  std::string text = readText(data / kBest1);
  text = std::regex_replace(text, std::regex("# version: [^\n]+"), "# version: 0.0.1");
  text = std::regex_replace(text, std::regex("\n(2[0-9][0-9]|[3-9][0-9][0-9]) [^\n]*"), "");
  writeText(data / kBest1, text);
  auto t = gameOn(data.path(), "mapaFases");
  watchFromMap(*t);
  const Followed f = follow(*t, best);
  EXPECT_LE(f.frames, static_cast<int>(best.info.frames + Runs::kWatchGraceFrames + 2));
  ASSERT_TRUE(result(*t));
  ASSERT_TRUE(result(*t)->watched());
  EXPECT_FALSE(result(*t)->watched()->won);
  EXPECT_TRUE(result(*t)->watched()->stale);
  EXPECT_EQ(result(*t)->replayBadge->text(), "replay - stale run");
  expectBadgeClearOfFace(*result(*t));
  EXPECT_EQ(result(*t)->face->file(), "img/angry.png");
  t->frames(60);
  EXPECT_EQ(t->trace("scene").back()["name"], "reloadScene");  // left once, and stays
  int lines = 0;
  for (const std::string& line : t->logLines())
    lines += line.find("marked stale") != std::string::npos;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(readText(data / kBest1), "# stale: yes\n" + text);
  EXPECT_TRUE(readRunFile(data / kBest1).info.stale);

  // The map says so; watching again marks nothing twice.
  t->gotoScene("mapaFases");
  EXPECT_NE(textIn(t->engine().stage.sceneGroup(), "stale"), nullptr);
  watchFromMap(*t);
  follow(*t, best);
  EXPECT_EQ(readText(data / kBest1), "# stale: yes\n" + text);
  // Only the best run changed.
  auto now = snapshot(data.path());
  now.erase(kBest1);
  before.erase(kBest1);
  EXPECT_EQ(now, before);
}

TEST(WatchLevel13, PassingTheExitIsAWinToWatchThatWritesNoCheckpoint) {
  TempDir data;
  const std::string kLevel13 = "mundo01.fase13";
  const fs::path kBest13 = data / "runs/best-mundo01.fase13.replay";
  playToResult(data.path(), kLevel13, "fase13-win");
  const RunFile best = readRunFile(kBest13);
  EXPECT_TRUE(best.info.win);
  EXPECT_TRUE(readRunFile(data / "runs/run-000001.replay").info.win);
  const auto before = snapshot(data.path());  // the checkpoint holds now

  // Watched with the checkpoint held, it starts where its player did and ends on a result
  // screen of its own; Next goes on to the sub-level.
  auto t = gameOn(data.path(), "mapaFases");
  ASSERT_TRUE(t->game().runs.watch(kLevel13));
  t->frames(1);
  const Followed f = follow(*t, best);
  EXPECT_EQ(f.matched, static_cast<int>(best.ghost.size()));
  t->frames(30);
  ASSERT_TRUE(result(*t));
  ASSERT_TRUE(result(*t)->watched());
  EXPECT_TRUE(result(*t)->watched()->won);
  EXPECT_TRUE(t->trace("save").empty());
  EXPECT_EQ(snapshot(data.path()), before);
  t->tap(result(*t)->nextButton->x(), result(*t)->nextButton->y());
  EXPECT_EQ(t->sceneName(), "mundo01.fase13_2");
  t.reset();  // one Lumidor on a folder at a time

  // A play that starts beside the exit is kept, races no ghost and is no best run.
  auto p = gameOn(data.path(), kLevel13);
  EXPECT_EQ(p->game().runs.ghost(), nullptr);
  p->engine().playerKey("right", eng::KeyPhase::Down);
  EXPECT_TRUE(p->runUntil([&] { return p->sceneName() == "reloadScene"; }, 200));
  p->frames(10);
  p.reset();
  EXPECT_TRUE(readRunFile(data / "runs/run-000002.replay").info.win);
  EXPECT_EQ(readText(kBest13), before.at("runs/best-mundo01.fase13.replay"));
}

TEST(WatchSubLevel, TheClockStartsFromWhereTheRunsDid) {
  TempDir data;
  const std::string kSub = "mundo01.fase13_2";
  fs::copy(fs::path(LUMIDOR_TEST_DIR) / "replays/data/checkpoint13/checkpoint.json",
           data / "checkpoint.json");
  playToResult(data.path(), kSub, "fase13_2-win");
  const fs::path best = data / "runs/best-mundo01.fase13_2.replay";
  writeText(best, std::regex_replace(readText(best), std::regex("# time:"), "# sec: 40\n# time:"));
  ASSERT_EQ(readRunFile(best).info.sec, 40);
  auto t = gameOn(data.path(), "mapaFases");
  ASSERT_TRUE(t->game().runs.watch(kSub));
  t->frames(1);
  ASSERT_TRUE(t->game().runs.watching());
  EXPECT_EQ(t->game().displayInfo.getTime(), 40);
  const Followed f = follow(*t, readRunFile(best));
  EXPECT_EQ(f.matched, static_cast<int>(readRunFile(best).ghost.size()));
}

// The keys and the pad's buttons alike: a run is watched with what its player had them mean.
TEST(WatchKeys, ARunPlaysWithTheKeysItWasRecordedWith) {
  struct Case {
    const char* settings;
    const char* left;  // the input the player ran left with
  };
  for (const Case& c : {
           Case{R"({"keys":{"left":"j","right":"right","jump":"up","back":"escape","retry":"r"}})",
                "j"},
           Case{R"({"keys":{"left":["left","k"]}})", "k"},  // a second key
           Case{R"({"pad":{"left":["pad_x","stick_left"],"watch":["pad_left",""]}})", "pad_x"},
       }) {
    SCOPED_TRACE(c.left);
    TempDir data;
    writeText(data / "settings.json", c.settings);
    {
      auto t = gameOn(data.path(), kLevel1);
      eng::Engine& e = t->engine();
      t->frames(40);  // landed on the start block
      e.playerKey(c.left, eng::KeyPhase::Down);
      t->frames(20);
      e.playerKey(c.left, eng::KeyPhase::Up);
      t->frames(5);
      e.playerKey("r", eng::KeyPhase::Down);
      e.playerKey("r", eng::KeyPhase::Up);
      t->frames(3);
    }
    const fs::path kept = data / "runs/run-000001.replay";
    const RunFile run = readRunFile(kept);
    ASSERT_TRUE(run.info.keys);
    ASSERT_TRUE(run.info.pad);
    EXPECT_TRUE(run.info.keys->front()[0] == c.left || run.info.keys->front()[1] == c.left ||
                run.info.pad->front()[0] == c.left);
    // Kept as if it were the best run; the player is back on the usual keys and buttons, where
    // that input runs nowhere.
    std::string text = readText(kept);
    text = std::regex_replace(text, std::regex("# expect: defeat"), "# expect: win");
    writeText(data / kBest1, text);
    fs::remove(data / "settings.json");
    auto t = gameOn(data.path(), "mapaFases");
    watchFromMap(*t);
    const Followed f = follow(*t, run);
    EXPECT_EQ(f.matched, static_cast<int>(run.ghost.size()));
    ASSERT_GT(run.ghost.size(), 60u);
    EXPECT_LT(run.ghost[60].x, run.ghost[40].x);  // it did move the hero left
    const eng::Binding* now = t->engine().input.binding(c.left);
    EXPECT_TRUE(now == nullptr || now->control != "left");  // the player's own table is back
  }
}

// A kept run's pad line is read as untrusted text: 14 buttons or "-", keeping the pad's rules;
// a file without one plays with the default buttons.
TEST(WatchKeys, ARunsPadLineIsCheckedAndOptional) {
  const std::string head = "# scene: mundo01.fase1\n# expect: win\n# version: 1\n# time: 9\n";
  RunFile run;
  std::string error;
  ASSERT_TRUE(parseRun(head, run, error)) << error;
  EXPECT_FALSE(run.info.pad);
  const std::string good =
      "pad_x stick_left pad_right stick_right pad_a - pad_y - pad_b pad_start pad_a - pad_left -";
  ASSERT_TRUE(parseRun(head + "# pad: " + good + "\n", run, error)) << error;
  ASSERT_TRUE(run.info.pad);
  EXPECT_EQ((*run.info.pad)[0][0], "pad_x");
  EXPECT_EQ((*run.info.pad)[2][1], "");
  for (const char* bad : {
           "pad_a",  // too few
           "pad_q stick_left pad_right stick_right pad_a - pad_y - pad_b pad_start pad_a - pad_x -",
           "pad_left stick_left pad_right stick_right pad_a - pad_y - pad_a pad_start pad_a - "
           "pad_x -",  // Back on Confirm's A
       }) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parseRun(head + "# pad: " + bad + "\n", run, error));
    EXPECT_NE(error.find("pad"), std::string::npos) << error;
  }
}

// A kept run's keys line: two keys an action ("none" for an empty slot), or an older run's one
// key each for left, right, jump, back and retry, which plays as it did then.
TEST(WatchKeys, ARunsKeysLineTakesOneOrTwoKeysAnAction) {
  const std::string head = "# scene: mundo01.fase1\n# expect: win\n# version: 1\n# time: 9\n";
  struct Case {
    const char* line;
    bool read;
    KeyAction action = KeyAction::Left;
    std::array<std::string, kKeySlots> has{};
  };
  for (const Case& c : {
           Case{"j l up escape r", true, KeyAction::Left, {"j", "a"}},
           Case{"left right up backspace r", true, KeyAction::Back, {"backspace", ""}},
           Case{"left right up escape x", true, KeyAction::Watch, {"", ""}},  // x was Retry's
           Case{"left right up escape space", true, KeyAction::Jump, {"up", ""}},
           Case{"left k right d up space r none escape backspace enter space x none",
                true,
                KeyAction::Left,
                {"left", "k"}},
           Case{"left right up enter r", false},  // Back on a Confirm key
           Case{"j j up escape r", false},        // one key for two
           Case{"left right up escape", false},   // too few
           Case{"left a right d up space r none escape backspace enter space x escape", false},
           Case{"left a right d up space r none backspace none enter backspace x none", false},
       }) {
    SCOPED_TRACE(c.line);
    RunFile run;
    std::string error;
    EXPECT_EQ(parseRun(head + "# keys: " + c.line + "\n", run, error), c.read) << error;
    if (!c.read) {
      EXPECT_NE(error.find("key"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(run.info.keys);
    EXPECT_EQ((*run.info.keys)[static_cast<int>(c.action)], c.has);
    // Written back as two keys an action, it reads the same.
    RunFile again;
    ASSERT_TRUE(parseRun(runHeader(run.info), again, error)) << error;
    EXPECT_EQ(again.info.keys, run.info.keys);
  }
}

}  // namespace
}  // namespace lumidor::test
