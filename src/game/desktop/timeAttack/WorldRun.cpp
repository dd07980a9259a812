/*
 * Times a run through one world's levels and races it against the best run kept. start() loads
 * that best and opens the first level; levelEnded() then adds up frames and closes a split at each
 * win, while entering() watches scene names to finish the run at the world's end or drop it when
 * the player goes elsewhere. finish() compares the splits, saves what improved and leaves the
 * outcome for takeResult().
 */
#include "game/desktop/timeAttack/WorldRun.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/App.h"
#include "engine/system/Trace.h"
#include "game/SceneFlow.h"
#include "game/desktop/runs/Runs.h"

namespace lumidor {

namespace {
constexpr const char* kResultScene = "reloadScene";
}  // namespace

WorldRun::WorldRun(eng::Engine& engine, Runs& runs, SceneFlow& flow)
    : engine_(engine), runs_(runs), flow_(flow) {}

bool WorldRun::start(const WorldRoute& route) {
  if (Runs::worldBestName(route.world).empty()) return false;
  route_ = route;
  splits_.clear();
  splits_.reserve(kMaxWorldSplits);
  segment_ = 0;
  result_.reset();
  best_ = runs_.bestWorld(route.world);
  if (!flow_.gotoScene(route.first())) return false;
  active_ = true;
  engine_.trace.event("worldRun", {{"started", route.world}});
  return true;
}

void WorldRun::stop(const char* how) {
  active_ = false;
  engine_.trace.event("worldRun", {{how, route_.world}, {"splits", splits_.size()}});
}

void WorldRun::leave() {
  if (!active_) return;
  // Stopped before the scene change, so entering() finds no active run when the map comes in and
  // does not trace the leaving twice.
  stop("left");
  flow_.gotoScene(route_.map);
}

void WorldRun::entering(const std::string& scene) {
  if (!active_) return;
  // Tested before the prefix: the end scene can carry the prefix too ("mundo01.fase14") and would
  // pass for one more level.
  if (scene == route_.end) {
    finish();
    return;
  }
  if (scene == kResultScene || scene.starts_with(route_.levelPrefix)) return;
  // A map, the menu: the player has gone elsewhere.
  stop("left");
}

void WorldRun::levelEnded(const std::string& scene, std::uint64_t time, bool won) {
  if (!active_ || !scene.starts_with(route_.levelPrefix)) return;
  // Lost tries count too: a lost try of 90 frames and a win of 200 close a split of 290.
  segment_ += time;
  if (!won || splits_.size() >= kMaxWorldSplits) return;
  splits_.push_back({scene, segment_});
  segment_ = 0;
}

std::uint64_t WorldRun::elapsed() const {
  std::uint64_t sum = segment_;
  for (const WorldSplit& s : splits_) sum += s.time;
  return sum;
}

std::optional<std::int64_t> WorldRun::lastDelta() const {
  if (!best_ || splits_.empty() || splits_.size() > best_->splits.size()) return std::nullopt;
  std::int64_t mine = 0, theirs = 0;
  // Both sums run from the first level on: 300 + 200 frames against 280 + 250 give -30, ahead. A
  // differing scene makes them incomparable.
  for (std::size_t i = 0; i < splits_.size(); ++i) {
    if (splits_[i].scene != best_->splits[i].scene) return std::nullopt;
    mine += static_cast<std::int64_t>(splits_[i].time);
    theirs += static_cast<std::int64_t>(best_->splits[i].time);
  }
  return mine - theirs;
}

void WorldRun::finish() {
  active_ = false;
  WorldRecord mine{route_.world, engine_.options.version, splits_, {}};
  // Read again: another window of the game may have kept a faster run since.
  std::optional<WorldRecord> best = runs_.bestWorld(route_.world);
  const bool comparable = best && best->sameRoute(splits_);
  if (best && !comparable)
    engine_.log("runs: the best world run of " + route_.world + " has other levels; replaced");

  Result r;
  r.time = mine.time();
  std::uint64_t at = 0, bestAt = 0;
  for (std::size_t i = 0; i < splits_.size(); ++i) {
    const std::uint64_t t = splits_[i].time;
    at += t;
    Row row{splits_[i], at, std::nullopt, true};
    if (comparable) {
      bestAt += best->splits[i].time;
      row.delta = static_cast<std::int64_t>(at) - static_cast<std::int64_t>(bestAt);
      row.bestSegment = t < best->bestSegments[i];
      mine.bestSegments.push_back(std::min(t, best->bestSegments[i]));
    } else {
      mine.bestSegments.push_back(t);
    }
    r.rows.push_back(std::move(row));
  }
  r.sumOfBest = mine.sumOfBest();
  if (comparable) r.best = best->time();
  // On a tie the older run stays the best.
  r.newBest = !comparable || r.time < best->time();

  if (r.newBest) {
    // mine already holds the faster of the old and new time for each level, so replacing a
    // comparable best forgets no segment.
    runs_.keepWorld(mine);
  } else if (mine.bestSegments != best->bestSegments) {
    // The best run stays; only the levels this run did faster are remembered.
    best->bestSegments = mine.bestSegments;
    runs_.keepWorld(*best);
  }
  engine_.trace.event("worldRun", {{"finished", route_.world},
                                   {"time", r.time},
                                   {"best", r.best ? nlohmann::json(*r.best) : nullptr},
                                   {"newBest", r.newBest},
                                   {"sumOfBest", r.sumOfBest}});
  result_ = std::move(r);
}

std::optional<WorldRun::Result> WorldRun::takeResult() {
  auto r = std::move(result_);
  // Moving out of an optional leaves it engaged; without the reset a second call would hand out an
  // emptied result.
  result_.reset();
  return r;
}

}  // namespace lumidor
