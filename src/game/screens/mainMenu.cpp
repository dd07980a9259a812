#include "game/screens/mainMenu.h"

#include <string>

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/scene/Stage.h"
#include "engine/system/Leaderboard.h"
#include "engine/system/Platform.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Controle.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "game/config.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/settings/SettingsMenu.h"
#include "game/editor/editorScene.h"
#include "game/scenes.h"

namespace lumidor {

namespace {

constexpr eng::Color kBackground{16, 20, 36, 255};
constexpr eng::Color kPanelText{40, 44, 60, 255};
constexpr float kPanelW = 380, kPanelH = 220;
constexpr float kPanelTextSize = 16;
constexpr float kCloseSize = 64;
constexpr float kCreditsScale = 0.48f;

bool began(const eng::TouchEvent& e) { return e.phase == eng::TouchPhase::Began; }
bool ended(const eng::TouchEvent& e) { return e.phase == eng::TouchPhase::Ended; }
bool finished(const eng::TouchEvent& e) {
  return e.phase == eng::TouchPhase::Ended || e.phase == eng::TouchPhase::Cancelled;
}

}  // namespace

void mainMenu::create(eng::Group& group, eng::Group& overlay) {
  received_ = game_.receivedRecord();
  overlay_ = &overlay;

  game_.timerStash.cancelAll();
  // The menu theme restarts from its beginning on every entry, also when it already plays.
  game_.sound.stopTheme();
  game_.sound.stopThemeMenu();
  game_.sound.playThemeMenu();

  // Back closes an open panel first; otherwise it asks the exit question. The key is not
  // reported as handled.
  backListener_ = game_.engine.events.addKey([this](const eng::KeyEvent& e) {
    if (e.keyName == kBackKey && e.phase == eng::KeyPhase::Down) back();
    return false;
  });

  eng::Rect& background = game_.engine.display.newRect(group, 0, 0, game_._W, game_._H);
  background.paint.fill = kBackground;
  eng::Image& title = game_.engine.display.newImage(group, "img/main_menu.png", 572, 323);
  title.setPosition(game_._W / 2, game_._H / 2);
  buildControls(group);
  buildPanel(group, kCreditsPanel);
  buildPanel(group, kRatingPanel);
  // A touch lifted where no control is still ends a press.
  touchListener_ = game_.engine.events.addTouch([this](const eng::TouchEvent& e) {
    release(e);
    return false;
  });

  game_.displayInfo.showAds(kBannerY);
}

eng::Image& mainMenu::addImage(eng::Group& group, const Place& place) {
  eng::Image& image = game_.engine.display.newImage(group, place.image, place.w, place.h);
  image.setPosition(place.x, place.y);
  return image;
}

eng::TouchListener mainMenu::watched(eng::TouchListener listener) {
  return [this, listener = std::move(listener)](const eng::TouchEvent& e) {
    release(e);
    listener(e);
    return true;  // every phase: nothing below a control reacts to it
  };
}

void mainMenu::press(Press& p, const eng::TouchEvent& e) {
  p.touchId = e.id;
  if (p.image) p.image->setVisible(true);
  // Transparent, not hidden: the normal image keeps the touch that the pressed one lacks.
  if (p.normal) p.normal->setAlpha(0);
}

void mainMenu::release(const eng::TouchEvent& e) {
  // A touch ends where the menu cannot see it when a modal screen took it (the leaderboard
  // opens on "began"); the next touch the menu sees ends such a press.
  const bool stale = began(e);
  if (!stale && !finished(e)) return;
  for (Press* p : {&playPress_, &trophyPress_}) {
    if (p->touchId < 0 || (stale ? p->touchId == e.id : p->touchId != e.id)) continue;
    p->touchId = -1;
    if (p->image) p->image->setVisible(false);
    if (p->normal) p->normal->setAlpha(1);
  }
}

void mainMenu::buildControls(eng::Group& group) {
  auto onEnded = [this](std::function<void()> act) {
    return watched([act = std::move(act)](const eng::TouchEvent& e) {
      if (ended(e)) act();
      return true;
    });
  };

  // A pressed image lies over its button and has no listener: the button keeps the touch.
  eng::Image& play = addImage(group, kPlay);
  playPress_.normal = play;
  playPress_.image =
      addImage(group, {"img/iconPlayPressed.png", kPlay.w, kPlay.h, kPlay.x, kPlay.y});
  playPress_.image->setVisible(false);
  play.setTouchListener(watched([this](const eng::TouchEvent& e) {
    if (began(e)) press(playPress_, e);
    if (!ended(e)) return true;
    game_.sound.clickDefault();
    game_.gotoScene("mapaFases", received_);
    return true;
  }));

  eng::Image& trophy = addImage(group, kTrophy);
  trophyPress_.normal = trophy;
  trophyPress_.image =
      addImage(group, {"img/iconTrofeuPressed.png", kTrophy.w, kTrophy.h, kTrophy.x, kTrophy.y});
  trophyPress_.image->setVisible(false);
  // Both leaderboard controls press the Trophy; neither clicks.
  auto leaderboard = watched([this](const eng::TouchEvent& e) {
    if (!began(e)) return true;
    press(trophyPress_, e);
    game_.scoreGoogle.init();
    // The screen over everything takes this touch's end: the Trophy lets go now, so it is
    // not found pressed when the screen closes.
    if (game_.engine.leaderboard.screenShown())
      release(eng::TouchEvent{.phase = eng::TouchPhase::Ended, .id = e.id});
    return true;
  });
  trophy.setTouchListener(leaderboard);
  addImage(group, kRanking).setTouchListener(leaderboard);

  eng::Image& credits = addImage(group, kCredits);
  panels_[kCreditsPanel].opener = credits;
  credits.setTouchListener(onEnded([this] {
    game_.sound.clickDefault();
    slideIn(kCreditsPanel);
  }));
  // The settings open over the menu, in its overlay.
  eng::Image& settings = addImage(group, kSettings);
  settings_ = settings;
  settings.setTouchListener(onEnded([this] {
    game_.sound.clickDefault();
    if (overlay_) game_.settingsMenu.open(*overlay_);
  }));
  addImage(group, kSocial).setTouchListener(onEnded([this] {
    game_.sound.clickDefault();
    game_.engine.platform.openURL(config::kSocialPageUrl);
  }));
  addImage(group, kVideo).setTouchListener(onEnded([this] {
    game_.sound.clickDefault();
    game_.engine.platform.openURL(config::kVideoUrl);
  }));
  eng::Image& rating = addImage(group, kRating);
  panels_[kRatingPanel].opener = rating;
  rating.setTouchListener(onEnded([this] {
    game_.sound.clickDefault();
    slideIn(kRatingPanel);
  }));

  // The level editor, under the links.
  eng::Display& display = game_.engine.display;
  eng::RoundedRect& editor = display.newRoundedRect(
      group, kEditor.x - kEditor.w / 2, kEditor.y - kEditor.h / 2, kEditor.w, kEditor.h, 5);
  editor.paint.fill = {255, 255, 255, 230};
  eng::Text& editorLabel = display.newText(group, "Editor", 0, 0, 10, true);
  editorLabel.color = kPanelText;
  editorLabel.setPosition(kEditor.x, kEditor.y);
  editor.setTouchListener(onEnded([this] {
    game_.sound.clickDefault();
    game_.gotoScene(kEditorScene);
  }));

  // Keys start on Play.
  game_.engine.input.setFocus(&play);

  // Every entry starts with the music on, whatever was chosen on an earlier visit.
  eng::Image& soundOn = addImage(group, kSoundOn);
  eng::Image& soundOff = addImage(group, kSoundOff);
  soundOff.setVisible(false);
  soundOn_ = soundOn;
  soundOff_ = soundOff;
  soundOn.setTouchListener(onEnded([this] { setMusic(false); }));
  soundOff.setTouchListener(onEnded([this] { setMusic(true); }));
}

void mainMenu::setMusic(bool on) {
  game_.sound.clickDefault();
  if (soundOn_) soundOn_->setVisible(on);
  if (soundOff_) soundOff_->setVisible(!on);
  // The two icons are one toggle: the focus goes over to the one now shown.
  eng::Input& input = game_.engine.input;
  eng::DisplayObject* hidden = on ? soundOff_.get() : soundOn_.get();
  if (hidden && input.focused() == hidden) input.setFocus(on ? soundOn_.get() : soundOff_.get());
  // Off stops the menu theme only: no flag is raised that would keep a level silent later, and
  // with the channel empty the level maps start the theme again as they do after a level.
  if (on)
    game_.sound.playThemeMenu();
  else
    game_.sound.stopThemeMenu();
}

void mainMenu::buildPanel(eng::Group& group, PanelKind kind) {
  eng::Display& display = game_.engine.display;
  Panel& panel = panels_[kind];
  const bool credits = kind == kCreditsPanel;

  // The board has no listener: it takes no touch, so the controls under it still react.
  eng::Rect& board = display.newRect(group, kPanelLeft, kPanelBuildTop, kPanelW, kPanelH);
  board.paint.fill = {255, 255, 255, 255};
  board.paint.stroke = kPanelText;
  board.paint.strokeWidth = 1.5f;
  panel.board = board;

  // The contents wait, hidden, where the board comes to rest.
  const float top = kPanelInY - kPanelH / 2;
  eng::Group& contents = display.newGroup(group);
  panel.contents = contents;
  // The credits picture nearly fills the board: its line sits tight above it.
  eng::Text& text = display.newText(contents, credits ? "Developed by Torvane Lab" : "Liked ?", 0,
                                    top + (credits ? 2 : 10), kPanelTextSize);
  text.color = kPanelText;
  text.setX(game_._W / 2);
  panel.text = text;

  eng::Image& picture = credits ? display.newImage(contents, "img/developers.png", 480, 405)
                                : display.newImage(contents, "img/setStar.png", 80, 107);
  if (credits) {
    // Inside the board's border, below the line: 230 x 194 between y 73 and 267.
    picture.setScale(kCreditsScale, kCreditsScale);
    picture.setPosition(game_._W / 2, kPanelInY + 10);
  } else {
    picture.setPosition(game_._W / 2, kPanelInY + 12);
    // The store link; no click.
    picture.setTouchListener(watched([this](const eng::TouchEvent& e) {
      if (ended(e) && panels_[kRatingPanel].state == PanelState::In)
        game_.engine.platform.openURL(config::kStorePageUrl);
      return true;
    }));
  }
  panel.picture = picture;

  eng::Image& close = display.newImage(contents, "img/close.png", kCloseSize, kCloseSize);
  close.setPosition(kPanelLeft + kPanelW, top);
  close.setTouchListener(watched([this, kind](const eng::TouchEvent& e) {
    if (ended(e) && panels_[kind].state == PanelState::In) {
      game_.sound.clickDefault();
      slideOut(kind);
    }
    return true;
  }));
  panel.close = close;

  showContents(panel, false);
}

void mainMenu::showContents(Panel& panel, bool shown) {
  if (panel.text) panel.text->setVisible(shown);
  if (panel.picture) panel.picture->setVisible(shown);
  if (panel.close) panel.close->setVisible(shown);
}

void mainMenu::slideIn(PanelKind kind) {
  Panel& panel = panels_[kind];
  if (!panel.board) return;
  // Already in: it tweens to the same place and its contents stay.
  if (panel.state != PanelState::In) panel.state = PanelState::SlidingIn;
  // The panel covers the menu: from now on the keys move among its controls only.
  if (eng::Group* contents = panel.contents.get())
    game_.engine.stage.focusScope = eng::Ref<eng::DisplayObject>(*contents);
  slide(kind, kPanelInY, [this](Panel& p) {
    p.state = PanelState::In;
    showContents(p, true);
    eng::Input& input = game_.engine.input;
    if (input.focused() != p.picture.get()) input.setFocus(p.close.get());
  });
}

void mainMenu::slideOut(PanelKind kind) {
  Panel& panel = panels_[kind];
  if (!panel.board) return;
  panel.state = PanelState::SlidingOut;
  showContents(panel, false);
  // The focus goes back to the control that opened the panel.
  eng::Input& input = game_.engine.input;
  if (game_.engine.stage.focusScope.get() == panel.contents.get())
    game_.engine.stage.focusScope.reset();
  if (input.focused() == panel.close.get() || input.focused() == panel.picture.get())
    input.setFocus(panel.opener.get());
  slide(kind, kPanelOutY, [](Panel& p) { p.state = PanelState::Out; });
}

void mainMenu::slide(PanelKind kind, float y, std::function<void(Panel&)> arrived) {
  Panel& panel = panels_[kind];
  const int move = ++panel.move;
  eng::TweenParams params;
  params.time = kSlideMs;
  params.easing = eng::Easing::Linear;
  params.y = y;
  params.onComplete = [this, kind, move, arrived = std::move(arrived)](eng::DisplayObject&) {
    Panel& p = panels_[kind];
    if (p.move == move) arrived(p);  // else overtaken by a later slide
  };
  game_.tm.add(*panel.board.get(), std::move(params));
}

void mainMenu::back() {
  for (PanelKind kind : {kCreditsPanel, kRatingPanel}) {
    const PanelState state = panels_[kind].state;
    if (state == PanelState::In || state == PanelState::SlidingIn) {
      game_.sound.clickDefault();
      slideOut(kind);
      return;
    }
  }
  game_.controle.askExit();
}

void mainMenu::clean() {
  game_.engine.stage.focusScope.reset();
  game_.engine.events.remove(backListener_);
  game_.engine.events.remove(touchListener_);
  backListener_ = touchListener_ = 0;
  game_.log("cleaned main menu");
}

std::unique_ptr<eng::Scene> makeMainMenu(Game& game) { return std::make_unique<mainMenu>(game); }

}  // namespace lumidor
