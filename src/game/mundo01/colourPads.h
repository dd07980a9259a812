#pragma once

// Colour pads: every second a pad's picture and body are made anew in the next colour of its
// cycle, and each colour throws the hero its own way.

#include <cstddef>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Geometry.h"
#include "engine/display/Image.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/mundo01/levelPieces.h"

namespace eng {
class Engine;
class Group;
}  // namespace eng

namespace lumidor {

class timerManager;

inline constexpr const char* kPadRed = "img/fase13/jump_red.png";
inline constexpr const char* kPadGreen = "img/fase13/jump_green.png";
inline constexpr const char* kPadBlue = "img/fase13/jump_blue.png";

/// One colour of a pad's cycle: its picture and the hero's speed it sets (points a second).
struct PadColour {
  const char* image;
  eng::Vec2 throwing;
};

/// A pad by its centre. Pads need not share a code: one pad's red may throw another way than
/// another pad's.
struct ColourPad {
  const char* tag;
  float cx, cy;
  PadColour cycle[3];
};

class ColourPads {
 public:
  static constexpr float kW = 31, kH = 60;
  static constexpr eng::BodyDef kBody = solid(1, 0.3f, 1);
  static constexpr double kSwitchMs = 1000;

  ColourPads(eng::Engine& engine, timerManager& timers, std::size_t pads)
      : engine_(engine), timers_(timers) {
    pads_.reserve(pads);
  }

  /// For the first second the pad shows blue with no body, so a hero dropping onto it falls
  /// through; its later colours go on top of `group`.
  void add(eng::Group& group, const ColourPad& pad);
  /// Storage for what the switches make, so that they allocate nothing. Call it after the
  /// build's last piece, so that no piece built takes that storage.
  void stock();
  /// A hero meeting a pad takes the speed of the pad's colour.
  void contact(const eng::CollisionEvent& e, eng::DisplayObject* hero) const;
  bool empty() const { return pads_.empty(); }

 private:
  struct Placed {
    ColourPad table;
    eng::Group* group;
    eng::Ref<eng::Image> image;
    int shown = -1;
  };
  void next(std::size_t i);

  eng::Engine& engine_;
  timerManager& timers_;
  std::vector<Placed> pads_;
};

}  // namespace lumidor
