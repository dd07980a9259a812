#include "game/classes/Controle.h"

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/scene/Stage.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "game/classes/DisplayInfo.h"
#include "game/config.h"
#include "game/desktop/keyBindings.h"

namespace lumidor {

namespace {
constexpr const char* kArrow = "img/btn_control_left.png";
constexpr float kButtonSize = 100;
constexpr float kZoneW = 130, kZoneH = 150;
}  // namespace

void Controle::init(eng::Group* parent) {
  eng::Engine& engine = engine_;
  eng::Display& d = engine.display;
  eng::Group& into = parent ? *parent : engine.stage.sceneGroup();
  const float row = config::kContentHeight / 2 + 110;

  eng::Image& l = d.newImage(into, kArrow, kButtonSize, kButtonSize);
  l.setPosition(10, row);
  eng::Image& r = d.newImage(into, kArrow, kButtonSize, kButtonSize);
  r.setPosition(130, row);
  r.setRotation(180);
  eng::Rect& zone =
      d.newRect(into, config::kContentWidth - 120, config::kContentHeight - 150, kZoneW, kZoneH);
  zone.setAlpha(0.01f);
  eng::Image& u = d.newImage(into, kArrow, kButtonSize, kButtonSize);
  u.setPosition(config::kContentWidth - 60, row);
  u.setRotation(90);

  left = l;
  right = r;
  upZone = zone;
  up = u;

  // Keys and pads press these as a finger would; the up button's centre lies inside the zone,
  // so "jump" reaches whichever of the two the level gave the jump handler.
  engine.input.bindControl("left", l);
  engine.input.bindControl("right", r);
  engine.input.bindControl("jump", u);
}

bool Controle::askExit() {
  eng::Engine& engine = engine_;
  if (engine.alert.isShown()) return false;
  return engine.alert.show(config::kGameName, "Wanted exit to the game ?", {"Yes", "No"},
                           [&engine](int index) {
                             if (index == 0) engine.platform.quit();
                           });
}

void Controle::back() {
  engine_.events.addKey([this](const eng::KeyEvent& e) {
    // Once per press. The pause overlay's listener ran first: when this press closed the
    // overlay, the player is going back to the run, not asking to quit.
    if (e.keyName != kBackKey || e.phase != eng::KeyPhase::Down) return false;
    const DisplayInfo& info = displayInfo_;
    if (info.overlay.get() && !info.overlayShown()) return false;
    askExit();
    return false;  // the key is left to whoever else listens
  });
}

}  // namespace lumidor
