#include "game/screens/mapaFases.h"

#include <string>

#include "engine/display/Shapes.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Banner.h"
#include "engine/system/NativeAlert.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/Score2.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/desktop/glyphs/GlyphView.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/timeAttack/WorldRun.h"
#include "game/desktop/timeAttack/frameTime.h"
#include "game/myLevels/myLevelPlace.h"
#include "game/scenes.h"
#include "game/screens/sceneryPrefetch.h"
#include "game/tables/ProgressGrid.h"

namespace lumidor {

namespace {

constexpr float kTitleSize = 30;
constexpr float kTitleTop = 6;
constexpr eng::Color kTitleColour{255, 250, 235, 255};
constexpr eng::Color kTitleShadow{20, 30, 50, 255};
constexpr float kArrowW = 249, kArrowH = 233, kArrowScale = 0.2f;
constexpr float kButtonW = 80, kButtonH = 81, kButtonScale = 0.5f;
// The watch badge sits beside a level button's lower right corner, clear of the focus ring
// (3 points out, 2 wide) drawn around the button; the watch key's glyph above it.
constexpr float kWatchW = 29, kWatchH = 30, kWatchScale = 0.6f;
constexpr float kWatchDx = 35, kWatchDy = 14;
constexpr float kWatchGlyphH = 10;
// The button's face runs from 19 points left of its centre to the play mark's outline 6
// points left of it: 13 points, in which two figures at size 9 keep a point clear each side.
constexpr float kNumberSize = 11, kNumberDx = -12, kNumberDy = -1, kTimeSize = 9;
constexpr float kTwoFiguresSize = 9, kTwoFiguresDx = -12.5f;
constexpr eng::Color kNumberColour{60, 40, 0, 255};  // dark on the yellow button
constexpr eng::Color kTimeColour{255, 255, 255, 255};
constexpr float kUnavailableAlpha = 0.4f;
// Top left, clear of the title and of the arrows and world run below the buttons.
constexpr float kMyLevelsLeft = 8, kMyLevelsTop = 10, kMyLevelsW = 84, kMyLevelsH = 24;
constexpr eng::Color kMyLevelsFill{255, 236, 160, 255};
constexpr float kWorldRunX = 405, kWorldRunW = 96, kWorldRunH = 32;
constexpr eng::Color kWorldRunFill{20, 60, 120, 235};

}  // namespace

mapaFases::mapaFases(Game& game, const MapaWorld& world) : game_(game), world_(world) {}

eng::Vec2 mapaFases::buttonCentre(int i) const {
  const int index = i - 1;
  return {world_.columnX[static_cast<size_t>(index % 5)], kRowY[static_cast<size_t>(index / 5)]};
}

void mapaFases::create(eng::Group& group, eng::Group&) {
  received_ = game_.receivedRecord();

  game_.ads.hide();
  // Coming from a level: its theme stops and the menu theme starts. From the menu or the other
  // map the menu theme goes on without a break.
  if (game_.sound.themeChannel != 0) game_.sound.stopTheme();
  if (game_.sound.themeMenuChannel == 0) game_.sound.playThemeMenu();
  game_.timerStash.cancelAll();

  build(group);
  // The back key does what the back arrow does; the watch key plays the focused level's best
  // run, as its badge does.
  keyListener_ = game_.engine.events.addKey([this](const eng::KeyEvent& e) {
    const bool watch = e.keyName == kWatchKey;
    if (!watch && e.keyName != kBackKey) return false;
    if (e.phase != eng::KeyPhase::Down) return true;
    if (watch) {
      watchFocused();
    } else {
      back();
    }
    return true;
  });
}

void mapaFases::watchFocused() {
  const eng::DisplayObject* focused = game_.engine.input.focused();
  for (const Watchable& w : watchable_) {
    if (w.button.get() != focused || !focused) continue;
    game_.sound.clickDefault();
    game_.runs.watch(w.scene);
    return;
  }
}

void mapaFases::build(eng::Group& group) {
  eng::Display& display = game_.engine.display;

  eng::Rect& background = display.newRect(group, 0, 0, game_._W, game_._H);
  background.paint.fill = world_.background;

  const ProgressGrid grid = ProgressGrid::load(game_.score2);
  eng::DisplayObject* firstOpen = nullptr;
  eng::DisplayObject* lastPlayed = nullptr;
  std::string lastOpen;
  const std::string& played = game_.runs.lastLevel();
  for (int i = 1; i <= kButtons; ++i) {
    const std::string scene = world_.levelPrefix + std::to_string(i);
    bool unlocked = grid.unlocked(world_.gridRow, i);
    // A level whose file was refused (its line said then) shows, greyed.
    const bool unavailable = unlocked && game_.refusedLevels.contains(scene);
    if (unlocked && !unavailable && world_.missingLevelLocked && !game_.engine.scenes.has(scene)) {
      game_.log(scene + " is open but this game has no such level; it stays locked");
      unlocked = false;
    }
    eng::Image& button = display.newImage(
        group, unlocked ? world_.unlockedImage : world_.lockedImage, kButtonW, kButtonH);
    button.setScale(kButtonScale, kButtonScale);
    const eng::Vec2 at = buttonCentre(i);
    button.setPosition(at.x, at.y);
    if (unavailable) {
      addUnavailable(group, button, scene);
      continue;
    }
    // A locked button has no listener, so it takes no touch and the focus skips it. Neither
    // does a button that stands for no scene at all (nothing opens world 1's 15).
    if (!unlocked || i > world_.sceneButtons) continue;
    // Its number, left of the play mark, so that level 9 is told from level 3 at a glance;
    // two figures are set smaller to stay clear of the mark's outline.
    const bool twoFigures = i >= 10;
    const float size = twoFigures ? kTwoFiguresSize : kNumberSize;
    eng::Text& number =
        display.newText(group, std::to_string(i), 0, at.y + kNumberDy - size / 2 - 1, size, true);
    number.setX(at.x + (twoFigures ? kTwoFiguresDx : kNumberDx));
    number.color = kNumberColour;
    number.myName = "number." + scene;
    if (game_.engine.scenes.has(scene)) {
      button.setTouchListener([this, scene](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended) openLevel(scene);
        return true;
      });
    } else {
      // Unlocked, but this build has no such level yet: say so rather than ignore the tap.
      button.setTouchListener([this, i](const eng::TouchEvent& e) {
        if (e.phase == eng::TouchPhase::Ended) notReady(i);
        return true;
      });
    }
    if (!firstOpen) firstOpen = &button;
    // A sub-level ("mundo01.fase13_2") is played from its level's button.
    if (played == scene || played.starts_with(scene + "_")) lastPlayed = &button;
    buttons_[static_cast<size_t>(i - 1)] = button;
    lastOpen = scene;
  }
  addWatchIcons(group, grid);
  // The furthest open level is the likely pick: its scenery decodes while the map shows.
  if (!lastOpen.empty()) prefetchScenery(game_, lastOpen);

  eng::DisplayObject& backArrow = addArrow(group, "img/voltar.png", kBackX, &mapaFases::back);
  addArrow(group, "img/avancar.png", kForwardX, &mapaFases::forward);
  if (world_.myLevels) addMyLevelsButton(group);
  addWorldRun(group);
  // Keys start on the level played last, else on the first level that can be played (on world
  // 2, the back arrow).
  eng::DisplayObject* start = lastPlayed ? lastPlayed : firstOpen;
  game_.engine.input.setFocus(start ? start : &backArrow);

  // The title goes last so that it is drawn above everything; its shadow one point behind.
  eng::Text& shadow = display.newText(group, world_.title, 0, kTitleTop, kTitleSize);
  shadow.color = kTitleShadow;
  shadow.setPosition(game_._W / 2 + 1, shadow.y() + 1);
  eng::Text& title = display.newText(group, world_.title, 0, kTitleTop, kTitleSize);
  title.color = kTitleColour;
  title.setX(game_._W / 2);
}

void mapaFases::addMyLevelsButton(eng::Group& group) {
  eng::Display& display = game_.engine.display;
  eng::RoundedRect& button =
      display.newRoundedRect(group, kMyLevelsLeft, kMyLevelsTop, kMyLevelsW, kMyLevelsH, 5);
  button.paint.fill = kMyLevelsFill;
  button.myName = kMyLevelsScene;
  eng::Text& label = display.newText(group, "My levels", 0, kMyLevelsTop + 5, kNumberSize, true);
  label.setX(kMyLevelsLeft + kMyLevelsW / 2);
  label.color = kNumberColour;
  button.setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      game_.sound.clickDefault();
      game_.gotoScene(kMyLevelsScene);
    }
    return true;
  });
}

void mapaFases::addUnavailable(eng::Group& group, eng::Image& button, const std::string& scene) {
  // It opens nothing, and keys skip it: a button without a listener.
  button.setAlpha(kUnavailableAlpha);
  button.myName = "unavailable." + scene;
  eng::Text& note = game_.engine.display.newText(
      group, "unavailable", 0, button.y() + kButtonH * kButtonScale / 2 + 1, kTimeSize, true);
  note.setX(button.x());
  note.color = kTimeColour;
}

void mapaFases::addWatchIcons(eng::Group& group, const ProgressGrid& grid) {
  eng::Display& display = game_.engine.display;
  for (int i = 1; i <= kButtons && i <= world_.sceneButtons; ++i) {
    const std::string scene = world_.levelPrefix + std::to_string(i);
    if (!grid.unlocked(world_.gridRow, i) || !game_.engine.scenes.has(scene)) continue;
    const std::optional<RunInfo> best = game_.runs.best(scene);
    if (!best) continue;
    const eng::Vec2 at = buttonCentre(i);
    if (best->win) {
      // The best time under its button.
      eng::Text& time = display.newText(group, frameTime(best->time), 0,
                                        at.y + kButtonH * kButtonScale / 2 + 1, kTimeSize, true);
      time.setX(at.x);
      time.color = kTimeColour;
      time.myName = "best." + scene;
    }
    eng::Image& icon = display.newImage(group, "img/icon_watch.png", kWatchW, kWatchH);
    icon.setScale(kWatchScale, kWatchScale);
    icon.setPosition(at.x + kWatchDx, at.y + kWatchDy);
    icon.myName = "watch." + scene;
    // Keys reach it through its level's button (the watch key), not as a stop of its own.
    icon.focusable = false;
    watchable_.push_back({buttons_[static_cast<size_t>(i - 1)], scene});
    // The watch action's key or pad button, as the device in the player's hands shows it.
    const float badgeTop = at.y + kWatchDy - kWatchH * kWatchScale / 2;
    watchGlyphs_.push_back(std::make_unique<ActionGlyph>(
        game_.engine, game_.settings, group, KeyAction::Watch, at.x + kWatchDx,
        badgeTop - kWatchGlyphH / 2 - 1, kWatchGlyphH, "watchKey." + scene));
    icon.setTouchListener([this, scene](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Ended) {
        game_.sound.clickDefault();
        game_.runs.watch(scene);
      }
      return true;
    });
    if (best->stale) {
      // It still plays, but the player is told it no longer reaches its end.
      icon.setAlpha(0.55f);
      eng::Text& note = display.newText(group, "stale", 0, at.y + kWatchDy + 8, 8, true);
      note.setX(at.x + kWatchDx);
      note.color = eng::Color{255, 240, 200, 255};
    }
  }
}

// The whole-world run: the world's levels one after the other, from level 1 to its end.
void mapaFases::addWorldRun(eng::Group& group) {
  // Only once the world's first level is open.
  if (!world_.endScene || !buttons_[0].get()) return;
  const std::string prefix = world_.levelPrefix;
  const WorldRoute route{prefix.substr(0, prefix.find('.')), prefix, world_.endScene,
                         game_.engine.scenes.currentName()};
  eng::Display& display = game_.engine.display;
  eng::RoundedRect& button = display.newRoundedRect(
      group, kWorldRunX - kWorldRunW / 2, kArrowY - kWorldRunH / 2, kWorldRunW, kWorldRunH, 7);
  button.paint.fill = kWorldRunFill;
  button.myName = "worldRun";
  button.setTouchListener([this, route](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      game_.sound.clickDefault();
      game_.worldRun.start(route);
    }
    return true;
  });
  const std::optional<WorldRecord> best = game_.runs.bestWorld(route.world);
  const float labelTop = kArrowY - (best ? 13 : 7);
  eng::Text& label = display.newText(group, "World run", 0, labelTop, 12, true);
  label.setX(kWorldRunX);
  if (!best) return;
  eng::Text& time =
      display.newText(group, frameTime(best->time()), 0, kArrowY + 1, kTimeSize, true);
  time.setX(kWorldRunX);
  time.color = kTimeColour;
  time.myName = "best.worldRun";
}

eng::DisplayObject& mapaFases::addArrow(eng::Group& group, const char* image, float x,
                                        void (mapaFases::*act)()) {
  eng::Image& arrow = game_.engine.display.newImage(group, image, kArrowW, kArrowH);
  arrow.setScale(kArrowScale, kArrowScale);
  arrow.setPosition(x, kArrowY);
  arrow.setTouchListener([this, act](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) (this->*act)();
    return true;
  });
  return arrow;
}

void mapaFases::openLevel(const std::string& scene) {
  game_.sound.clickDefault();
  // Each level builds its own record.
  game_.gotoScene(scene);
}

void mapaFases::notReady(int i) {
  game_.sound.clickDefault();
  game_.log(world_.levelPrefix + std::to_string(i) + " is not in this build");
  game_.engine.alert.show(world_.title, "Level " + std::to_string(i) + " is coming soon.", {"OK"},
                          [](int) {});
}

void mapaFases::back() {
  game_.sound.clickDefault();
  // World 1 passes on the record it received (entered by name alone, a fresh one says the
  // same); world 2 hands over a new one.
  std::shared_ptr<SceneRecord> record =
      world_.backKeepsRecord && received_ ? received_ : std::make_shared<SceneRecord>();
  record->actualPhase = "mundo01.fase1";
  game_.gotoScene(world_.backScene, record);
}

void mapaFases::forward() {
  game_.sound.clickDefault();
  if (world_.forwardScene) game_.gotoScene(world_.forwardScene);
}

void mapaFases::clean() {
  game_.engine.events.remove(keyListener_);
  keyListener_ = 0;
  watchGlyphs_.clear();
  game_.log("cleaned main menu");
}

std::unique_ptr<eng::Scene> makeMapaFases(Game& game) {
  return std::make_unique<mapaFases>(game, kWorld1Map);
}

std::unique_ptr<eng::Scene> makeMapaFases2(Game& game) {
  return std::make_unique<mapaFases>(game, kWorld2Map);
}

}  // namespace lumidor
