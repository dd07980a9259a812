#pragma once

// Helpers for the kept-runs tests: plays that share one documents folder, as a player's
// sessions do.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "../mundo01/levelFixture.h"
#include "engine/scene/Stage.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/runs/runFile.h"

namespace lumidor::test {

inline constexpr const char* kLevel1 = "mundo01.fase1";
inline constexpr const char* kBest1 = "runs/best-mundo01.fase1.replay";

/// A game on `data`, booted into `scene`, with `replay` (a tests/replays name) as its input.
inline std::unique_ptr<TestGame> gameOn(const std::filesystem::path& data, const std::string& scene,
                                        const std::string& replay = "") {
  auto t = std::make_unique<TestGame>(TestGameOptions{.dataDir = data});
  if (!replay.empty()) {
    std::string error;
    EXPECT_TRUE(t->engine().loadReplay(replayFile(replay), error)) << error;
  }
  t->boot(scene);
  return t;
}

/// Plays `replay` in its level on `data` until the result screen.
inline std::unique_ptr<TestGame> playToResult(const std::filesystem::path& data,
                                              const std::string& scene, const std::string& replay) {
  auto t = gameOn(data, scene, replay);
  EXPECT_TRUE(t->runUntil([&] { return t->sceneName() == "reloadScene"; }, 1500)) << replay;
  return t;
}

inline RunFile readRunFile(const std::filesystem::path& file) {
  RunFile run;
  std::string error;
  EXPECT_TRUE(parseRun(readText(file), run, error)) << error;
  return run;
}

/// Every file under `dir` with its content.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (e.is_regular_file())
      files[std::filesystem::relative(e.path(), dir).string()] = readText(e.path());
  }
  return files;
}

/// The object of the current scene named `name`, or null.
inline eng::DisplayObject* named(TestGame& t, const std::string& name) {
  std::vector<eng::DisplayObject*> found;
  collect(
      t.engine().stage.sceneGroup(), [&](eng::DisplayObject& o) { return o.myName == name; },
      found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace lumidor::test
