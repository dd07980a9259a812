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
  struct Seconds {
    double moves = 0;  ///< Box2D putting the hand-moved copies where the game put its own
    double steps = 0;
  };
  /// Finds where the game moved its hand-moved bodies (untimed), moves their copies there with
  /// SetTransform as the game does, then steps `substeps` times as the game does. The moves
  /// are Box2D's work as much as the steps: the game pays them inside its frame too.
  Seconds frame(b2World& game, int substeps);

 private:
  struct Move {
    b2Body* copy;
    b2Vec2 position;
    float angle;
  };
  std::unique_ptr<b2World> world_;
  std::unordered_map<const b2Body*, b2Body*> copies_;  // the game's body to its copy
  std::vector<Move> moves_;
  bool byHand_;
};

}  // namespace table
