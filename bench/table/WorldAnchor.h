#pragma once

// The update anchor: a level's bodies rebuilt in a fresh Box2D world, stepped as the game
// steps its own, what the game moves by hand moved there the same way.

#include <box2d/b2_world.h>

#include <memory>
#include <unordered_map>
#include <vector>

namespace table {

class WorldAnchor {
 public:
  /// Copies every body of `game` as it is now (type, place, speed, fixtures) and its joints.
  /// `byHand`: each frame, the static and kinematic copies follow where the game put its own.
  WorldAnchor(b2World& game, bool byHand);
  /// Follows the game's hand-moved bodies (untimed), then steps `substeps` times as the game
  /// does; returns the seconds the steps took.
  double frame(b2World& game, int substeps);

 private:
  std::unique_ptr<b2World> world_;
  std::unordered_map<const b2Body*, b2Body*> copies_;  // the game's body to its copy
  bool byHand_;
};

}  // namespace table
