#include "game/screens/splash.h"

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/input/Events.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/desktop/keyBindings.h"
#include "game/scenes.h"

namespace lumidor {

void splash::create(eng::Group& group, eng::Group&) {
  eng::Image& picture = game_.engine.display.newImage(group, "img/splash.png", 571, 323);
  picture.setPosition(game_._W / 2, game_._H / 2);

  // Its own chime, not the key sound of the levels: this one plays louder.
  eng::Audio& audio = *game_.engine.audio;
  const eng::Channel channel = audio.play(audio.loadSound("sounds/getKey.ogg"));
  game_.sound.scaleEffect(channel, 0.95f);

  // A touch does not end the splash early (a tap on a phone is often a stray one); a key or a
  // pad button is a player who wants the menu now.
  std::shared_ptr<SceneRecord> record = game_.receivedRecord();
  Game& game = game_;  // the timer may outlive this scene object; the game does not
  auto toMenu = [&game, record] { game.gotoScene("mainMenu", record, eng::SceneEffect::Fade); };
  game_.timerStash.add(kShowMs, toMenu);
  keyListener_ = game_.engine.events.addKey([toMenu](const eng::KeyEvent& e) {
    // The window losing the focus is no press.
    if (e.keyName == kPauseKey) return false;
    if (e.phase == eng::KeyPhase::Down) toMenu();
    return true;
  });
}

void splash::clean() {
  game_.engine.events.remove(keyListener_);
  game_.log("cleaned main menu");
}

std::unique_ptr<eng::Scene> makeSplash(Game& game) { return std::make_unique<splash>(game); }

}  // namespace lumidor
