#pragma once

// Spikes that bob up and down and kill by overlap: each frame the hero is tested against the
// spikes where they stood the frame before, then they move on.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "engine/display/Geometry.h"
#include "engine/display/Image.h"

namespace eng {
class Engine;
class Group;
}  // namespace eng

namespace lumidor {

class Collision;
struct SceneRecord;

/// y = centre + reach cos(k t), t growing by 0.01 a frame from 0.
struct SpikeBob {
  float centre;
  double k;
  float reach = 50;
};

/// A spike by its centre; without a bob it stands still.
struct OverlapSpike {
  const char* tag;
  eng::Vec2 at;
  std::optional<SpikeBob> bob;
};

class BobbingSpikes {
 public:
  static constexpr float kW = 24, kH = 15;

  explicit BobbingSpikes(std::size_t spikes) { spikes_.reserve(spikes); }

  eng::Image& add(eng::Engine& engine, eng::Group& group, const OverlapSpike& spike);
  /// The overlap test against every spike, then the bob.
  void frame(Collision& collision, eng::DisplayObject* hero,
             const std::shared_ptr<SceneRecord>& record);
  bool empty() const { return spikes_.empty(); }

 private:
  struct Placed {
    eng::Ref<eng::Image> image;
    std::optional<SpikeBob> bob;
  };
  std::vector<Placed> spikes_;
  double t_ = 0;
};

}  // namespace lumidor
