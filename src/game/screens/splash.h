#pragma once

#include <memory>

#include "engine/App.h"
#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"

namespace lumidor {

class Game;
struct SceneRecord;

/// The first scene: the studio picture and a chime for three seconds (a key or pad button cuts
/// them short), then the main menu.
class splash : public eng::Scene {
 public:
  static constexpr double kShowMs = 3000;

  explicit splash(Game& game) : game_(game) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

 private:
  Game& game_;
  eng::ListenerId keyListener_ = 0;
};

}  // namespace lumidor
