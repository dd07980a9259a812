#include "game/mundo01/fase14.h"

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/input/Input.h"
#include "engine/system/Banner.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Sound.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/timeAttack/WorldRun.h"
#include "game/desktop/timeAttack/worldSplits.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

constexpr float kButtonW = 64, kButtonH = 70, kButtonScale = 0.7f;

}  // namespace

void fase14::create(eng::Group& group, eng::Group&) {
  // Whatever it was handed, the screen works from a record of its own.
  record_ = std::make_shared<SceneRecord>();
  record_->actualPhase = world_.sceneName;

  eng::Display& display = game_.engine.display;
  const float cx = game_._W / 2, cy = game_._H / 2;
  display.newImage(group, "img/perdeu.png", 590, 370).setPosition(cx, cy);
  display.newImage(group, world_.picture, 590, 370).setPosition(cx, cy);
  // The end of a whole-world run: its splits over the picture.
  if (const auto result = game_.worldRun.takeResult()) showWorldSplits(display, group, *result);

  auto button = [&](const char* image, float x, auto act) -> eng::Image& {
    eng::Image& b = display.newImage(group, image, kButtonW, kButtonH);
    b.setScale(kButtonScale, kButtonScale);
    b.setPosition(x, kRowY);
    b.setTouchListener([act](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Ended) act();
      return true;
    });
    return b;
  };
  Game& game = game_;
  std::shared_ptr<SceneRecord> own = record_;
  // No click on these buttons; menu and next both go home.
  auto home = [&game, own] { game.gotoScene("mainMenu", own); };
  button("img/iconLargeMenu.png", kMenuX, home);
  const char* self = world_.sceneName;
  button("img/iconLargeReload.png", kReloadX, [&game, self] { game.gotoScene(self); });
  eng::Image& next = button("img/iconLargeNext.png", kNextX, home);
  // Keys start on Next; the back key is the menu button.
  game_.engine.input.setFocus(&next);
  backListener_ = onBackKey(game_.engine.events, home);

  // No banner of its own, and none left over from the result screen over its buttons.
  if (game_.ads.isShown()) game_.ads.hide();

  // World 1's new record has no happy status, so it plays the game-over sound, not the victory.
  game_.sound.stopTheme();
  if (world_.victory) {
    game_.sound.playVictory();
  } else {
    game_.sound.playGameover();
  }
}

void fase14::clean() {
  game_.engine.events.remove(backListener_);
  backListener_ = 0;
}

std::unique_ptr<eng::Scene> makeFase14(Game& game) {
  return std::make_unique<fase14>(game, kWorld1EndScreen);
}

std::unique_ptr<eng::Scene> makeWorld2End(Game& game) {
  return std::make_unique<fase14>(game, kWorld2EndScreen);
}

}  // namespace lumidor
