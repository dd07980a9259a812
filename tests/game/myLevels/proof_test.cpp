// A player's level is finished once its maker's winning test play is kept beside it as its
// proof, after being played again on the file's bytes; any change to the file clears it.

#include "game/myLevels/proof.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "myLevelsFixture.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

TEST(Proof, AWinIsKeptWithItsGhostAndAChangeClearsIt) {
  TempDir data;
  const fs::path file = putLevel(data.path(), "seven", level7Text());
  auto t = testPlay(data.path(), file, "fase7-win");
  ASSERT_TRUE(t->game().runs.lastRunWon());
  std::string why;
  ASSERT_TRUE(recordProof(t->game(), file, t->game().runs.lastRun(), why)) << why;

  const fs::path proof = data.path() / "levels" / "seven.proof.replay";
  const RunFile run = readRunFile(proof);
  EXPECT_EQ(run.info.scene, "mylevels.seven");
  EXPECT_TRUE(run.info.win);
  EXPECT_FALSE(run.ghost.empty());
  EXPECT_TRUE(proofHolds(level7Text(), file));

  // One point moved is another level: not finished until it is won again.
  std::string moved = level7Text();
  moved.replace(moved.find("\"x\": 420"), 8, "\"x\": 421");
  writeText(file, moved);
  EXPECT_FALSE(proofHolds(moved, file));
  EXPECT_TRUE(proofHolds(level7Text(), file));  // the proof itself is left as it was
}

TEST(Proof, ARunThatDoesNotWinOnTheFileIsNoProof) {
  TempDir data;
  const fs::path file = putLevel(data.path(), "seven", level7Text());
  const std::string win = testPlay(data.path(), file, "fase7-win")->game().runs.lastRun();
  auto fall = testPlay(data.path(), file, "fase7-fall");
  ASSERT_FALSE(fall->game().runs.lastRunWon());

  struct Case {
    const char* name;
    std::string run;
    std::string level;  ///< the file as it is when the proof is asked for
  };
  std::string noGoal = level7Text();
  // The goal's sensor far off the hero's way: the same input no longer wins.
  const std::string goal = "\"goal\": {\"x\": 215, \"y\": 240}";
  noGoal.replace(noGoal.find(goal), goal.size(), "\"goal\": {\"x\": 440, \"y\": 40}");
  const Case cases[] = {
      {"a fall", fall->game().runs.lastRun(), level7Text()},
      {"a win marked as such on another level", win, noGoal},
      {"not a run", "12 press right\n", level7Text()},
  };
  for (const Case& c : cases) {
    writeText(file, c.level);
    std::string why;
    EXPECT_FALSE(recordProof(fall->game(), file, c.run, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_FALSE(fs::exists(data.path() / "levels" / "seven.proof.replay")) << c.name;
  }
}

}  // namespace
}  // namespace lumidor::test
