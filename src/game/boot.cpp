// Boot's last step: the services are built with the Game; here every scene is registered and
// the first one entered.

#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/scenes.h"

namespace lumidor {

void boot(Game& game, const std::string& firstScene) {
  registerScenes(game);
  if (firstScene == "splash")
    game.gotoScene("splash", game.params);
  else
    game.gotoScene(firstScene);
  // No scene runs yet, so the first one is entered now rather than at frame 1's change step:
  // the splash's 3000 ms then end exactly at frame 90.
  game.engine.scenes.applyPendingChange();
}

}  // namespace lumidor
