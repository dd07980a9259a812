#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/desktop/runs/worldRunFile.h"

namespace eng {
class Engine;
}

namespace lumidor {

class Runs;
class SceneFlow;

/// Which scenes a world's run goes through: its levels (named levelPrefix + something) from
/// the first to the end of the world, and the map it is left for.
struct WorldRoute {
  std::string world;        ///< "mundo01": the name its best run is kept under
  std::string levelPrefix;  ///< "mundo01.fase"
  std::string end;          ///< "mundo01.fase14"
  std::string map;          ///< "mapaFases"
  std::string first() const { return levelPrefix + "1"; }
};

/// A whole-world run: the world's levels played in order from the first to the end of the
/// world, one timer over their frames of play (every try of a level counts), a split at each
/// win, and the splits against the best finished run, kept in "runs/". A run left on the way
/// keeps nothing: only a finished one can become the best, and only a faster one replaces it.
class WorldRun {
 public:
  WorldRun(eng::Engine& engine, Runs& runs, SceneFlow& flow);

  /// Starts a run at the route's first level.
  bool start(const WorldRoute& route);
  bool active() const { return active_; }
  /// Leaves the run for its map; nothing of it is kept.
  void leave();

  /// At every change of scene, before the incoming scene is built: the end of the world
  /// finishes the run, a scene that is no part of it (a map, the menu) leaves it.
  void entering(const std::string& scene);
  /// A level of the run ended: its frames of play go to its split; a win closes the split.
  void levelEnded(const std::string& scene, std::uint64_t time, bool won);

  /// Frames of play of the run before the level at work (its earlier tries included).
  std::uint64_t elapsed() const;
  /// The last closed split against the best run's at the same point (negative: ahead).
  std::optional<std::int64_t> lastDelta() const;
  const std::vector<WorldSplit>& splits() const { return splits_; }

  /// How a finished run went; read once, by the end of the world.
  struct Row {
    WorldSplit split;
    std::uint64_t at = 0;               ///< the run's time at this split
    std::optional<std::int64_t> delta;  ///< against the best run at the same split
    bool bestSegment = false;           ///< the level's fastest in any finished run
  };
  struct Result {
    std::vector<Row> rows;
    std::uint64_t time = 0;
    std::optional<std::uint64_t> best;  ///< the best run it raced
    std::uint64_t sumOfBest = 0;
    bool newBest = false;
  };
  std::optional<Result> takeResult();

 private:
  void finish();
  void stop(const char* how);

  eng::Engine& engine_;
  Runs& runs_;
  SceneFlow& flow_;
  bool active_ = false;
  WorldRoute route_;
  std::optional<WorldRecord> best_;  // the best kept when the run began
  std::vector<WorldSplit> splits_;
  std::uint64_t segment_ = 0;  // the level at work's earlier tries
  std::optional<Result> result_;
};

}  // namespace lumidor
