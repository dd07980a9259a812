// A play the player paused is kept as its play alone: the pause's own input and its frames are
// left out, so the kept run watches to its end, frame for frame, and is not marked stale.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "engine/scene/SceneManager.h"
#include "game/classes/DisplayInfo.h"
#include "game/screens/reloadScene.h"
#include "runsFixture.h"
#include "support/ParamName.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

// Plays a route with a pause spliced into its input and checks that the best run it leaves equals
// that of the same route played straight through. pausedRoute rewrites the route's text, and
// PausedPlay first fills in the buttons' positions from a probe game. The paused play and the
// later watch share one data folder, while the plain play has its own. A case's pause must freeze
// exactly kPauseFrames frames, or the moved input would meet the level at the wrong moment.
constexpr int kPauseAt = 100;
constexpr int kPauseFrames = 25;

/// `route`'s input with `pause` (lines at frames counted from kPauseAt) put in at kPauseAt and
/// everything from there on kPauseFrames later.
std::string pausedRoute(const std::string& route, const std::string& pause) {
  std::istringstream in(readText(replayFile(route)));
  std::string out, line;
  bool put = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    int frame = 0;
    // Blank lines, comments and lines that don't start with a frame number pass through as they
    // are, so the route's header survives.
    if (line.empty() || line[0] == '#' || !(words >> frame)) {
      out += line + "\n";
      continue;
    }
    // The pause goes in once, ahead of the first line at or after kPauseAt. A route with no such
    // line gets no pause, and the frozen count below would then be 0.
    if (frame >= kPauseAt && !put) {
      std::istringstream p(pause);
      std::string step;
      while (std::getline(p, step)) {
        std::istringstream w(step);
        int at = 0;
        w >> at;
        std::string rest;
        std::getline(w, rest);
        // `rest` still has its leading space, so "26 tap 5 6" becomes "126 tap 5 6".
        out += std::to_string(kPauseAt + at) + rest + "\n";
      }
      put = true;
    }
    // A line at 99 stays put, one at 100 moves to 125.
    if (frame >= kPauseAt) frame += kPauseFrames;
    std::string rest;
    std::getline(words, rest);
    out += std::to_string(frame) + rest + "\n";
  }
  return out;
}

struct PauseCase {
  std::string name;
  std::string scene;
  std::string route;
  /// Frames from the pause's start; PX PY is the pause button, RX RY the resume icon.
  std::string pause;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PausedPlay : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PausedPlay, IsKeptAsItsPlayAloneAndWatchesToItsEnd) {
  const PauseCase& c = GetParam();
  TempDir data;
  std::string pause = c.pause;
  {
    auto probe = gameOn(data.path(), c.scene);
    DisplayInfo& info = probe->game().displayInfo;
    // Puts an object's position in place of its two placeholders; a case without them is left
    // unchanged.
    auto at = [&](const char* name, const eng::DisplayObject* o) {
      ASSERT_NE(o, nullptr) << name;
      pause = std::regex_replace(pause, std::regex(std::string(name) + "X " + name + "Y"),
                                 std::to_string(o->x()) + " " + std::to_string(o->y()));
    };
    at("P", info.pauseButton.get());
    probe->tap(info.pauseButton->x(), info.pauseButton->y());
    at("R", info.resumeIcon.get());
  }
  // Whatever the probe kept is removed, so the best run read below can only come from the paused
  // play.
  fs::remove_all(data / "runs");
  const fs::path replay = data / "paused.replay";
  writeText(replay, pausedRoute(c.route, pause));

  std::uint64_t pausedTime = 0;
  {
    // Built by hand because gameOn takes the name of a stored route, not the path of a rewritten
    // one.
    auto t = std::make_unique<TestGame>(TestGameOptions{.dataDir = data.path()});
    std::string error;
    ASSERT_TRUE(t->engine().loadReplay(replay, error)) << error;
    t->boot(c.scene);
    int frozen = 0;
    ASSERT_TRUE(t->runUntil(
        [&] {
          // Adds one for each check that finds the scenes frozen, which counts the paused frames.
          frozen += t->engine().scenes.frozen();
          return t->sceneName() == "reloadScene";
        },
        1500));
    EXPECT_EQ(frozen, kPauseFrames) << "the case pauses as long as the route is moved on";
    ASSERT_TRUE(t->game().runs.lastWin());
    pausedTime = t->game().runs.lastWin()->time;
  }
  // For level 1 this gives "runs/best-mundo01.fase1.replay".
  const std::string best = "runs/best-" + c.scene + ".replay";
  const RunFile kept = readRunFile(data / best);
  EXPECT_FALSE(kept.info.stale);
  EXPECT_EQ(kept.info.time, pausedTime);

  // The same route played without the pause keeps the same run, input and all.
  TempDir plain;
  playToResult(plain.path(), c.scene, c.route);
  const RunFile unpaused = readRunFile(plain / best);
  EXPECT_EQ(kept.info.frames, unpaused.info.frames);
  // The sizes must agree before the loop, which indexes both ghosts by the length of one.
  ASSERT_EQ(kept.ghost.size(), unpaused.ghost.size());
  for (std::size_t i = 0; i < kept.ghost.size(); ++i) {
    EXPECT_EQ(kept.ghost[i].x, unpaused.ghost[i].x) << i;
    EXPECT_EQ(kept.ghost[i].y, unpaused.ghost[i].y) << i;
  }
  ASSERT_EQ(kept.steps.size(), unpaused.steps.size());
  for (std::size_t i = 0; i < kept.steps.size(); ++i) {
    EXPECT_EQ(kept.steps[i].frame, unpaused.steps[i].frame) << i;
    EXPECT_EQ(kept.steps[i].name, unpaused.steps[i].name) << i;
  }

  // And it watches to its end where the player stood on every frame.
  auto t = gameOn(data.path(), "mapaFases");
  ASSERT_TRUE(t->game().runs.watch(c.scene));
  ASSERT_TRUE(t->runUntil([&] { return t->sceneName() == c.scene; }, 10));
  ASSERT_TRUE(t->game().runs.watching());
  int frames = 0, matched = 0;
  while (auto* level = dynamic_cast<LevelSkeleton*>(t->engine().scenes.current())) {
    const eng::DisplayObject* hero = level->hero();
    if (hero && static_cast<std::size_t>(frames) < kept.ghost.size()) {
      const eng::Vec2 g = kept.ghost[static_cast<std::size_t>(frames)];
      // The hero is checked before the frame runs, so ghost[n] is held against where he stands
      // after n frames of this loop.
      matched += std::fabs(hero->x() - g.x) < 0.051f && std::fabs(hero->y() - g.y) < 0.051f;
    }
    t->frames(1);
    // A watch that never leaves the level ends here and fails below instead of hanging.
    if (++frames > 2000) break;
  }
  // One position may miss: a ghost of 400 passes with 399 matches.
  EXPECT_GE(matched, static_cast<int>(kept.ghost.size()) - 1);
  t->frames(30);
  auto* result = dynamic_cast<reloadScene*>(t->engine().scenes.current());
  ASSERT_TRUE(result && result->watched());
  EXPECT_TRUE(result->watched()->won);
  EXPECT_FALSE(result->watched()->stale);
  // Watching can itself write a stale mark into the best run's file, so the file is read again.
  EXPECT_FALSE(readRunFile(data / best).info.stale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PausedPlay,
    ::testing::Values(
        PauseCase{"buttonAndResumeIcon", kLevel1, "fase1-win", "0 tap PX PY\n26 tap RX RY\n"},
        PauseCase{"exitQuestionAnsweredNo", kLevel1, "fase1-win",
                  "0 key escape\n10 key escape\n25 key escape\n"},
        PauseCase{"backKeyTwice", "mundo01.fase2", "fase2-win", "0 key escape\n25 key escape\n"},
        PauseCase{"padStartThenResumeIcon", "mundo01.fase2", "fase2-win",
                  "0 key pad_start\n25 tap RX RY\n"},
        PauseCase{"focusLostThenBackKey", "mundo01.fase2", "fase2-win",
                  "0 key focus_lost\n25 key escape\n"}),
    eng::test::PrintedName());

}  // namespace
}  // namespace lumidor::test
