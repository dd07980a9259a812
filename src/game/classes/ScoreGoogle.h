#pragma once

#include "game/tables/ScoreList.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class DisplayInfo;
class Score2;

/// The level score rule and the leaderboard requests (provider "google").
class ScoreGoogle {
 public:
  /// Reads the score list (creating "serviceGoogleScore.json" when missing) and initialises
  /// the leaderboard service.
  /// Reads the score list (made when missing) and starts the leaderboard service.
  ScoreGoogle(eng::Engine& engine, Score2& tables, const DisplayInfo& displayInfo);

  /// The score list with its first element updated by the level's `points` minus the run
  /// clock's seconds: added when that gain is positive, replacing the score otherwise. Not
  /// saved.
  ScoreList checkPointsGamePhase(long long points);
  /// "setHighScore" of `value` under the leaderboard identifier.
  void submit(long long value);
  /// "login", started by the user.
  void login();
  /// Opens the "leaderboards" screen.
  void show();
  /// login, then show.
  void init();

  // The requests themselves.
  void loginInit();
  void submitScoreListener(long long value);
  void showLeaderboardListener();

 private:
  eng::Engine& engine_;
  Score2& tables_;
  const DisplayInfo& displayInfo_;
};

}  // namespace lumidor
