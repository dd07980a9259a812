#include "game/classes/ScoreGoogle.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/system/Leaderboard.h"
#include "game/Game.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"

namespace lumidor {

namespace {

long long saturatingAdd(long long a, long long b) {
  long long sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
}

}  // namespace

ScoreGoogle::ScoreGoogle(Game& game) : game_(game) {
  game_.score2->loadServiceScore(kScoreFile);
  game_.engine.leaderboard.init(config::kLeaderboardProvider, [](const std::string&) {});
}

nlohmann::json ScoreGoogle::checkPointsGamePhase(long long points) {
  nlohmann::json list = game_.score2->loadServiceScore(kScoreFile);
  const long long gain = saturatingAdd(points, -static_cast<long long>(game_.displayInfo->seconds));
  if (std::optional<long long> total = Score2::scoreOf(list)) {
    // A gain of zero or less replaces the score instead of lowering it.
    list[0] = gain > 0 ? saturatingAdd(*total, gain) : gain;
  } else {
    list = nlohmann::json::array({gain});
  }
  return list;
}

void ScoreGoogle::submit(long long value) { submitScoreListener(value); }
void ScoreGoogle::login() { loginInit(); }
void ScoreGoogle::show() { showLeaderboardListener(); }

void ScoreGoogle::init() {
  login();
  show();
}

void ScoreGoogle::loginInit() { game_.engine.leaderboard.login(); }

void ScoreGoogle::submitScoreListener(long long value) {
  game_.engine.leaderboard.setHighScore(config::kLeaderboardId, value);
}

void ScoreGoogle::showLeaderboardListener() { game_.engine.leaderboard.show("leaderboards"); }

}  // namespace lumidor
