#pragma once

// Helpers for the player's own levels: a level file in the documents folder's "levels/", and
// its maker's test play, kept as Runs keeps any play.

#include <filesystem>
#include <memory>
#include <string>

#include "../runs/runsFixture.h"
#include "game/levelFiles/fileLevel.h"
#include "game/levelFiles/levelFile.h"

namespace lumidor::test {

inline const std::filesystem::path kTestLevels = std::filesystem::path(LUMIDOR_TEST_DIR) / "levels";

/// Level 7 written as a file, and the replay that wins it.
inline std::string level7Text() { return readText(kTestLevels / "fase7.json"); }

/// Writes `text` as "levels/NAME.json" in `data`; its path.
inline std::filesystem::path putLevel(const std::filesystem::path& data, const std::string& name,
                                      const std::string& text) {
  std::filesystem::create_directories(data / "levels");
  const std::filesystem::path file = data / "levels" / (name + ".json");
  writeText(file, text);
  return file;
}

/// The maker's test play of `file` with `replay` as its input, up to the result screen: the game
/// it ran in (its Runs hold the play).
inline std::unique_ptr<TestGame> testPlay(const std::filesystem::path& data,
                                          const std::filesystem::path& file,
                                          const std::string& replay) {
  auto t = std::make_unique<TestGame>(TestGameOptions{.dataDir = data});
  std::string line;
  const auto plan = loadLevelFile(file, t->engine().options.assetDir, line);
  EXPECT_TRUE(plan) << line;
  if (!plan) return t;
  const LevelPlace place{.sceneName = "testPlay", .nextPhase = "mainMenu"};
  t->registerScene("testPlay",
                   [plan = *plan, place](Game& g) { return makeFileLevel(g, plan, place); });
  std::string error;
  EXPECT_TRUE(t->engine().loadReplay(replayFile(replay), error)) << error;
  t->boot("testPlay");
  EXPECT_TRUE(t->runUntil([&] { return t->sceneName() == "reloadScene"; }, 1500)) << replay;
  return t;
}

}  // namespace lumidor::test
