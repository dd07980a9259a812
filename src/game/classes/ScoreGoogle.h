#pragma once

#include <nlohmann/json_fwd.hpp>

namespace lumidor {

class Game;

/// The level score rule and the leaderboard requests (provider "google").
class ScoreGoogle {
 public:
  /// Reads the score list (creating "serviceGoogleScore.json" when missing) and initialises
  /// the leaderboard service.
  explicit ScoreGoogle(Game& game);

  /// The score list with its first element updated by the level's `points` minus the run
  /// clock's seconds: added when that gain is positive, replacing the score otherwise. Not
  /// saved.
  nlohmann::json checkPointsGamePhase(long long points);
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
  Game& game_;
};

}  // namespace lumidor
