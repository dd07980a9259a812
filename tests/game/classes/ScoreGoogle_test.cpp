/*
 * Tests how a finished level changes the stored score list and what is sent to the leaderboard.
 * checkPointsGamePhase takes points minus the clock's seconds: a positive result is added to the
 * stored score, otherwise the result replaces it. It works from the score file and the clock, and
 * returns the new list without writing it.
 */
#include "game/classes/ScoreGoogle.h"

#include <gtest/gtest.h>

#include <ostream>

#include "ServiceTest.h"
#include "engine/system/Leaderboard.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

class ScoreGoogleTest : public test::ServiceTest {};

struct ScoreCase {
  const char* name;
  const char* stored;  // the score file before the goal
  long long points;
  int seconds;
  ScoreList expected;
};
void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

// A stored 100 with 50 points in 20 seconds gives 100 + 30 = 130. With 70 seconds, 50 - 70 = -20
// replaces the 100, and an empty list starts at 60 - 15 = 45.
const std::vector<ScoreCase> kScores = {
    {"gainAdded", "[100]", 50, 20, ScoreList{130}},
    {"noGainReplacesWithZero", "[100]", 50, 50, ScoreList{0}},
    {"lossReplaces", "[100]", 50, 70, ScoreList{-20}},
    {"firstWinEver", "[]", 60, 15, ScoreList{45}},
    {"negativeScoreThenGain", "[-20]", 50, 10, ScoreList{20}},
    {"subLevelCarriesLevel13Seconds", "[100]", 150, 45, ScoreList{205}},
};

class ScoreRule : public test::ServiceTest, public ::testing::WithParamInterface<ScoreCase> {};

TEST_P(ScoreRule, UpdatesTheFirstElementWithoutSaving) {
  const ScoreCase& c = GetParam();
  t.write("serviceGoogleScore.json", c.stored);
  game().displayInfo.seconds = c.seconds;
  EXPECT_EQ(game().scoreGoogle.checkPointsGamePhase(c.points), c.expected);
  EXPECT_EQ(t.read("serviceGoogleScore.json"), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScoreRule, ::testing::ValuesIn(kScores), eng::test::PrintedName());

TEST_F(ScoreGoogleTest, TheLevel13SecondsCountAgainstTheSubLevel) {
  t.write("serviceGoogleScore.json", "[100]");
  game().displayInfo.showTime(40);  // the sub-level continues level 13's clock
  // 150 frames add 5 seconds to the 40, so the result is 100 + (150 - 45) = 205.
  t.frames(150);
  EXPECT_EQ(game().scoreGoogle.checkPointsGamePhase(150), ScoreList{205});
}

TEST_F(ScoreGoogleTest, LeaderboardRequests) {
  game().scoreGoogle.submit(130);
  game().scoreGoogle.init();
  auto requests = t.trace("leaderboard");
  ASSERT_GE(requests.size(), 4u);
  // Counts back from the end, since requests sent before submit may come first.
  const auto n = requests.size();
  EXPECT_EQ(requests[n - 3]["request"], "setHighScore");
  EXPECT_EQ(requests[n - 3]["category"], config::kLeaderboardId);
  EXPECT_EQ(requests[n - 3]["value"], 130);
  EXPECT_EQ(requests[n - 2]["request"], "login");
  EXPECT_EQ(requests[n - 1]["request"], "leaderboards");
  EXPECT_EQ(engine().leaderboard.best(config::kLeaderboardId), 130);
}

}  // namespace
}  // namespace lumidor
