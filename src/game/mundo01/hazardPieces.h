#pragma once

// Hazards that are only a picture with the right body and tag: world 1's levels and level
// files build them from the same records.

#include "game/mundo01/levelPieces.h"
#include "game/mundo01/tags.h"

namespace lumidor {

/// A spring by its centre, drawn at half size: its bounce throws a falling hero back up.
inline constexpr float kSpringBounce = 1.2f;
constexpr Picture spring(float cx, float cy, float bounce = kSpringBounce) {
  return {"img/fase4/mola.png", 23, 16, cx, cy, tags::kSpring, solid(2, 0.2f, bounce), 0.5f};
}

/// A saw by its centre: a small gear that kills as a spiked wheel does. It runs on an orbit,
/// and the level plays the saw's loop while it runs.
constexpr Picture saw(float cx, float cy) {
  return {"img/fase5/engrenagem.png", 16, 16, cx, cy, tags::kSpikedWheel,
          eng::BodyDef{.radius = 7}};
}

/// A rock that gives way a while after the hero first touches it (see CrumblingRocks).
constexpr Picture crumblingRock(float cx, float cy, const char* tag = tags::kRock) {
  return {"img/pedra.png", 27, 13, cx, cy, tag, kSolid};
}
/// How long a crumbling rock carries the hero, by default.
inline constexpr double kCrumbleMs = 1000;

/// The floor under deep water, by its top-left corner: fireballs rest on it, and a hero that
/// reaches it has fallen.
constexpr Box waterFloor(float left, float top, float w, float h) {
  return {left, top, w, h, tags::kFall, solid(1, 0.3f, 0.1f)};
}

/// A fish by its centre, drawn at 0.7: it lies in the water until woken, then leaps whenever
/// it comes to rest (see Leaper).
constexpr Picture fish(float cx, float cy) {
  return {"img/fase11/peixe.png", 35, 24, cx, cy, tags::kFish, dynamic(1, 0.3f, 0.2f), 0.7f};
}

}  // namespace lumidor
