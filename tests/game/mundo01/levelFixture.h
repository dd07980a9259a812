#pragma once

// Helpers for level tests: run a level headless (with or without a replay), reach its
// skeleton state, find its objects by the picture they draw, and the checks that several
// levels' defeat replays share.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "../../support/TestGame.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Trace.h"
#include "game/SceneRecord.h"
#include "game/mundo01/levelSkeleton.h"
#include "game/screens/reloadScene.h"

namespace lumidor::test {

inline std::filesystem::path replayFile(const std::string& name) {
  return std::filesystem::path(LUMIDOR_TEST_DIR) / "replays" / (name + ".replay");
}

/// Every object under `group` (depth first) that satisfies `pred`.
inline void collect(eng::DisplayObject& obj, const std::function<bool(eng::DisplayObject&)>& pred,
                    std::vector<eng::DisplayObject*>& out) {
  if (pred(obj)) out.push_back(&obj);
  if (auto* g = dynamic_cast<eng::Group*>(&obj)) {
    for (const auto& child : g->children()) collect(*child, pred, out);
  }
}

class LevelRun {
 public:
  /// Boots straight into `scene` (by name alone, as a level map does), with `replay` loaded
  /// first so that its frame 1 is the level's first frame. `prepare` runs before boot (saved
  /// files in place, for example).
  explicit LevelRun(const std::string& scene, const std::string& replay = "",
                    const std::function<void(TestGame&)>& prepare = {}) {
    if (prepare) prepare(t);
    if (!replay.empty()) {
      std::string error;
      EXPECT_TRUE(t.engine().loadReplay(replayFile(replay), error)) << error;
    }
    t.boot(scene);
  }

  TestGame t;

  LevelSkeleton* level() { return dynamic_cast<LevelSkeleton*>(t.engine().scenes.current()); }
  reloadScene* result() { return dynamic_cast<reloadScene*>(t.engine().scenes.current()); }
  eng::DisplayObject* hero() { return level() ? level()->hero() : nullptr; }

  /// Objects of the current scene's group (depth first) for which `pred` holds.
  std::vector<eng::DisplayObject*> where(const std::function<bool(eng::DisplayObject&)>& pred) {
    std::vector<eng::DisplayObject*> found;
    collect(t.engine().stage.sceneGroup(), pred, found);
    return found;
  }
  /// Objects of the current scene's group drawing `file`.
  std::vector<eng::Image*> images(const std::string& file) {
    std::vector<eng::Image*> out;
    for (auto* o : where([&](eng::DisplayObject& o) {
           auto* img = dynamic_cast<eng::Image*>(&o);
           return img && img->file() == file;
         })) {
      out.push_back(static_cast<eng::Image*>(o));
    }
    return out;
  }
  eng::Image* image(const std::string& file) {
    auto all = images(file);
    return all.empty() ? nullptr : all.front();
  }
  std::vector<eng::DisplayObject*> tagged(const std::string& tag) {
    return where([&](eng::DisplayObject& o) { return o.myName == tag; });
  }

  /// The debris burst in the scene group, if one was inserted.
  eng::Group* debris() {
    for (const auto& child : t.engine().stage.sceneGroup().children()) {
      auto* g = dynamic_cast<eng::Group*>(child.get());
      if (g && g->numChildren() == 180) return g;
    }
    return nullptr;
  }
  /// Frame of the first "play" of `file` (0: never).
  std::uint64_t frameOfSound(const std::string& file) {
    for (const auto& e : t.engine().trace.named("sound")) {
      if (e.value("op", "") == "play" && e.value("file", "") == file) {
        return e.value("frame", 0ull);
      }
    }
    return 0;
  }
  /// What a won level leaves: the next level's cell (0-based in row 1) unlocked, `points` minus
  /// the clock's seconds as the score, and the happy face with a next button that works.
  void expectWinSaved(std::size_t nextCell, int points) {
    const auto grid = nlohmann::json::parse(t.read("level.json"));
    EXPECT_EQ(grid[0][nextCell], 1);
    const int seconds = t.game().displayInfo.seconds;
    EXPECT_EQ(nlohmann::json::parse(t.read("serviceGoogleScore.json")),
              nlohmann::json::array({points - seconds}));
    ASSERT_TRUE(result());
    EXPECT_EQ(result()->face->file(), "img/happy.png");
    EXPECT_TRUE(result()->nextButton->hasTouchListener());
  }
  /// Runs until the first "scene" trace event after the level's entry (or `max` frames).
  bool runToResult(int max = 2000) {
    return t.runUntil([&] { return t.sceneName() == "reloadScene"; }, max);
  }
  /// Runs until the level has ended (at most `max` frames).
  bool runToEnd(int max) {
    return t.runUntil([&] { return level() && level()->ended(); }, max);
  }
  /// Frame of the first log line containing `text`, or 0.
  std::uint64_t frameOfLog(const std::string& text) {
    for (const auto& e : t.engine().trace.named("log")) {
      if (e.value("text", "").find(text) != std::string::npos) return e.value("frame", 0ull);
    }
    return 0;
  }
  /// The last "scene" event naming `name`.
  nlohmann::json lastScene(const std::string& name) {
    nlohmann::json found;
    for (const auto& e : t.engine().trace.named("scene")) {
      if (e.value("name", "") == name) found = e;
    }
    return found;
  }
  /// Sound files played (op "play"), in order.
  std::vector<std::string> played() {
    std::vector<std::string> files;
    for (const auto& c : t.engine().audio->log()) {
      if (c.op == "play") files.push_back(c.file);
    }
    return files;
  }
  int playCount(const std::string& file) {
    auto p = played();
    return static_cast<int>(std::count(p.begin(), p.end(), file));
  }

  // Acting on the level's bound controls as a finger would.
  void press(const std::string& control) { t.engine().input.pressControl(control); }
  void release(const std::string& control) { t.engine().input.releaseControl(control); }
};

/// A replay that loses a level, and what its ending shows.
struct DefeatCase {
  std::string replay;
  bool crushSound;               ///< "sounds/arg.ogg" once
  bool debris;                   ///< the burst of 180 pieces
  const char* hazard = nullptr;  ///< the picture of what crushed the hero, if one did
};
inline void PrintTo(const DefeatCase& c, std::ostream* os) { *os << c.replay; }

/// What a lost level shows once `run` has ended: its sound and debris as `c` says, the defeat
/// marking, then exactly one result screen, angry, with its next button blocked.
inline void expectDefeatEnding(LevelRun& run, const DefeatCase& c) {
  run.t.frames(1);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), c.crushSound ? 1 : 0);
  EXPECT_EQ(run.debris() != nullptr, c.debris);
  EXPECT_EQ(run.level()->record()->status, "angry.png");
  if (c.hazard) {
    // Touching it: a circle of radius 8 against the hero's 10 x 10 box.
    float nearest = 1000;
    for (eng::Image* h : run.images(c.hazard))
      nearest = std::min(nearest, std::hypot(h->x() - run.hero()->x(), h->y() - run.hero()->y()));
    EXPECT_LT(nearest, 8 + 5 * std::numbers::sqrt2 + 1);
  }
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
  EXPECT_FALSE(run.result()->nextButton->hasTouchListener());
  EXPECT_EQ(run.t.trace("scene").size(), 2u);  // the level, then one result screen
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), c.crushSound ? 1 : 0);
}

/// Plays `c.replay` on `scene` until the level ends (within `max` frames), then checks its
/// ending; `heroHidden`: the hero is out of sight the moment it ends, whatever ended it.
inline void expectDefeat(const std::string& scene, const DefeatCase& c, int max,
                         bool heroHidden = false) {
  LevelRun run(scene, c.replay);
  ASSERT_TRUE(run.runToEnd(max));
  if (heroHidden) {
    EXPECT_FALSE(run.hero()->isVisible());
  }
  expectDefeatEnding(run, c);
}

/// A level with no right wall: the hero of `replay` walks out past x 480, and the fall sensor,
/// which reaches out there too, ends the run as a plain fall (within `max` frames).
inline void expectFallPastTheRightEdge(const std::string& scene, const std::string& replay,
                                       int max) {
  LevelRun run(scene, replay);
  float maxX = 0;
  ASSERT_TRUE(run.t.runUntil(
      [&] {
        if (run.hero()) maxX = std::max(maxX, run.hero()->x());
        return run.level() && run.level()->ended();
      },
      max));
  EXPECT_GT(maxX, 480);
  EXPECT_EQ(run.playCount("sounds/arg.ogg"), 0);
  EXPECT_EQ(run.debris(), nullptr);
  ASSERT_TRUE(run.runToResult(30));
  EXPECT_EQ(run.result()->face->file(), "img/angry.png");
}

}  // namespace lumidor::test
