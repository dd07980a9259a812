/*
 * Turns a level's points and run clock into a new score total, and forwards leaderboard requests
 * to the engine. Totals are loaded afresh for each calculation; saving and submitting the result
 * are left to the caller.
 */
#include "game/classes/ScoreGoogle.h"

#include <limits>

#include "engine/App.h"
#include "engine/system/Leaderboard.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"
#include "game/config.h"

namespace lumidor {

namespace {

// Overflow needs two operands of the same sign, so the sign of `b` alone picks the limit to clamp
// to.
long long saturatingAdd(long long a, long long b) {
  long long sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

}  // namespace

ScoreGoogle::ScoreGoogle(eng::Engine& engine, Score2& tables, const DisplayInfo& displayInfo)
    : engine_(engine), tables_(tables), displayInfo_(displayInfo) {
  // The returned list is dropped: checkPointsGamePhase loads its own.
  ScoreList::load(tables_);
  engine_.leaderboard.init(config::kLeaderboardProvider, [](const std::string&) {});
}

ScoreList ScoreGoogle::checkPointsGamePhase(long long points) {
  ScoreList list = ScoreList::load(tables_);
  // 100 points at 30 seconds gain 70, turning a total of 500 into 570; 20 points gain -10, which
  // becomes the total.
  const long long gain = saturatingAdd(points, -static_cast<long long>(displayInfo_.seconds));
  const std::optional<long long> total = list.total();
  // A gain of zero or less replaces the score instead of lowering it.
  list.setTotal(total && gain > 0 ? saturatingAdd(*total, gain) : gain);
  return list;
}

void ScoreGoogle::submit(long long value) { submitScoreListener(value); }
void ScoreGoogle::login() { loginInit(); }
void ScoreGoogle::show() { showLeaderboardListener(); }

void ScoreGoogle::init() {
  login();
  show();
}

void ScoreGoogle::loginInit() { engine_.leaderboard.login(); }

void ScoreGoogle::submitScoreListener(long long value) {
  engine_.leaderboard.setHighScore(config::kLeaderboardId, value);
}

void ScoreGoogle::showLeaderboardListener() { engine_.leaderboard.show("leaderboards"); }

}  // namespace lumidor
