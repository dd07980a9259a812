#pragma once

#include <memory>

#include "engine/display/DisplayObject.h"

namespace eng {
class Engine;
}  // namespace eng

namespace lumidor {

class Alert;
class Sound;
struct SceneRecord;

/// Kill on overlap for hazards that a level checks by position.
class Collision {
 public:
  Collision(eng::Engine& engine, Alert& alert, Sound& sound)
      : engine_(engine), alert_(alert), sound_(sound) {}

  /// True when the drawn boxes of `a` and `b` overlap, edges and corners included; false when
  /// either is missing.
  static bool start(const eng::DisplayObject* a, const eng::DisplayObject* b);
  /// When `hero` overlaps `hazard`: removes the hero (removeAll), plays the crush sound and
  /// starts the defeat sequence. Once the hero is gone every later call does nothing.
  void destroyPlayer(eng::DisplayObject* hazard, eng::DisplayObject* hero,
                     std::shared_ptr<SceneRecord> record);
  /// Strips `object` of its touch listener, drops every global listener and removes the object
  /// (and its body).
  void removeAll(eng::DisplayObject& object);

 private:
  eng::Engine& engine_;
  Alert& alert_;
  Sound& sound_;
  std::weak_ptr<eng::DisplayObject> killed_;
};

}  // namespace lumidor
