#pragma once

// The scenes the table measures, one row each: the game's own scenes by name, and replicas of
// the scrolling levels' scenery (their pictures at their sizes, in layer groups that move
// every frame) until those levels exist. A real level 11 or 12 replaces its replica row.

#include <string>
#include <vector>

namespace eng {
class Engine;
}

namespace table {

struct Layer {
  const char* file;
  float w, h, x, y;  // size and centre in world points
  float ratio;       // parallax: how far the layer moves for one point of camera travel
};

struct SceneRow {
  const char* name;           // the scene to enter
  bool level;                 // the hero walks in the measured frames
  const char* sky;            // replicas: the sky colour as "r g b"; null for the game's scenes
  std::vector<Layer> layers;  // replicas only, back to front
};

const std::vector<SceneRow>& sceneRows();

/// Registers the replica scenes with the engine's scene manager.
void registerReplicas(eng::Engine& engine);

}  // namespace table
