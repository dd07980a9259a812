#pragma once

#include <memory>

#include "engine/App.h"
#include "engine/display/Group.h"
#include "engine/input/Events.h"
#include "engine/scene/Scene.h"

namespace lumidor {

class Game;
struct SceneRecord;

/// What tells one world's end screen from the other's.
struct WorldEnd {
  const char* sceneName;
  const char* picture;  ///< 590 x 370, over the result backdrop
  bool victory;         ///< the victory sound on entry; world 1's plays the game-over one
};
inline constexpr WorldEnd kWorld1EndScreen{"mundo01.fase14", "img/toBeContinued.png", false};
inline constexpr WorldEnd kWorld2EndScreen{"mundo02.fase16", "img/world2/worldEnd.png", true};

/// The end of a world: the end picture over the result backdrop, back to the menu or again.
/// Not a level: no banner, no timer, no tween, no save.
class fase14 : public eng::Scene {
 public:
  static constexpr float kRowY = 262;
  static constexpr float kMenuX = 170, kReloadX = 240, kNextX = 310;

  fase14(Game& game, const WorldEnd& world) : game_(game), world_(world) {}
  void create(eng::Group& group, eng::Group& overlay) override;
  void clean() override;

  const std::shared_ptr<SceneRecord>& record() const { return record_; }

 private:
  Game& game_;
  const WorldEnd& world_;
  std::shared_ptr<SceneRecord> record_;
  eng::ListenerId backListener_ = 0;
};

}  // namespace lumidor
