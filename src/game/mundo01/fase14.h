#pragma once

#include <memory>

#include "engine/App.h"
#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"

namespace lumidor {

class Game;
struct SceneRecord;

/// The end of world 1: the end picture over the result backdrop, back to the menu or again.
/// Not a level: no banner, no timer, no tween, no save.
class fase14 : public eng::Scene {
 public:
  static constexpr float kRowY = 262;
  static constexpr float kMenuX = 170, kReloadX = 240, kNextX = 310;

  explicit fase14(Game& game) : game_(game) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

  const std::shared_ptr<SceneRecord>& record() const { return record_; }

 private:
  Game& game_;
  std::shared_ptr<SceneRecord> record_;
  eng::ListenerId backListener_ = 0;
};

}  // namespace lumidor
