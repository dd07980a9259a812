/*
 * Builds the page on which a player picks, plays and watches their own levels. On entry create()
 * reads the folder into shelf_, registers a scene for each level that loaded and picks the page to
 * open. build() lays down what stays for the whole visit, while showPage() refills pageGroup_ and
 * buttons_ together for the page in page_. The listeners set up on the way lead on to a level's
 * scene, its best run, the next page or back to "mapaFases".
 */
#include "game/myLevels/myLevelsMap.h"

#include <algorithm>
#include <string>

#include "engine/display/Display.h"
#include "engine/display/Image.h"
#include "engine/display/Shapes.h"
#include "engine/display/Text.h"
#include "engine/input/Input.h"
#include "engine/system/Banner.h"
#include "engine/system/Platform.h"
#include "game/Game.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/timeAttack/frameTime.h"
#include "game/myLevels/levelName.h"
#include "game/myLevels/myLevelPlace.h"

namespace lumidor {

namespace {

constexpr eng::Color kBackground{96, 160, 120, 255};
constexpr eng::Color kButton{255, 236, 160, 255};
constexpr eng::Color kButtonEdge{60, 40, 0, 255};
constexpr eng::Color kLabel{60, 40, 0, 255};
constexpr eng::Color kTitleColour{255, 250, 235, 255};
constexpr eng::Color kTitleShadow{20, 30, 50, 255};
constexpr float kTitleSize = 30, kTitleTop = 6;
constexpr float kCellW = 200, kCellH = 34, kCellGap = 8, kTop = 52;
// Column centres. With cells 200 wide the columns span 25 to 225 and 255 to 455, which leaves 30
// between them.
constexpr float kColumnX[myLevelsMap::kColumns] = {125, 355};
constexpr float kLabelSize = 13, kNoteSize = 9;
constexpr float kUnavailableAlpha = 0.4f;
constexpr float kWatchW = 29, kWatchH = 30, kWatchScale = 0.6f;
constexpr float kArrowW = 249, kArrowH = 233, kArrowScale = 0.2f, kArrowY = 285;
constexpr float kBackX = 205, kForwardX = 275;

}  // namespace

void myLevelsMap::create(eng::Group& group, eng::Group&) {
  game_.ads.hide();
  // As on the level maps: a level's theme gives way to the menu's.
  if (game_.sound.themeChannel != 0) game_.sound.stopTheme();
  // Channel 0 means the theme is not playing. A menu theme already under way is left to go on
  // rather than started again.
  if (game_.sound.themeMenuChannel == 0) game_.sound.playThemeMenu();
  game_.timerStash.cancelAll();

  shelf_ = shelveLevels(game_.engine.platform.documentsDir() / kMyLevelsFolder,
                        game_.engine.options.assetDir);
  const std::string& played = game_.runs.lastLevel();
  // Pages count every shelf entry, the unavailable ones too: with 10 a page, index 13 opens page_
  // 1. When no level matches the one played last, page_ stays 0.
  for (std::size_t i = 0; i < shelf_.size(); ++i) {
    ShelvedLevel& level = shelf_[i];
    // A file that failed to load keeps its place on the shelf but gets no scene to go to; its
    // problem goes to the log.
    if (!level.plan) {
      game_.log("my levels: " + level.problem);
      continue;
    }
    // Must come before the buttons can be used, since their listeners go to the level by its scene
    // name alone.
    registerMyLevel(game_, level.scene, *level.plan);
    // Back from a level, its page again.
    if (level.scene == played) page_ = static_cast<int>(i) / kPerPage;
  }
  // The order matters: showPage() fills the pageGroup_ that build() makes, and focusStart() picks
  // from the buttons_ of that page or falls back on backArrow_.
  build(group);
  showPage();
  focusStart();

  // Both keys are taken in every phase but act on Down alone, so a release does nothing here and
  // is not passed on either. Other keys return false and stay free for the rest of the game.
  keyListener_ = game_.engine.events.addKey([this](const eng::KeyEvent& e) {
    const bool watch = e.keyName == kWatchKey;
    if (!watch && e.keyName != kBackKey) return false;
    if (e.phase != eng::KeyPhase::Down) return true;
    if (watch)
      watchFocused();
    else
      back();
    return true;
  });
}

void myLevelsMap::build(eng::Group& group) {
  eng::Display& display = game_.engine.display;
  eng::Rect& background = display.newRect(group, 0, 0, game_._W, game_._H);
  background.paint.fill = kBackground;
  // The page has a group of its own so that turning it can empty the group without touching the
  // background, arrows and title.
  pageGroup_ = display.newGroup(group);

  eng::Image& backArrow = display.newImage(group, "img/voltar.png", kArrowW, kArrowH);
  backArrow.setScale(kArrowScale, kArrowScale);
  backArrow.setPosition(kBackX, kArrowY);
  backArrow.setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) back();
    return true;
  });
  backArrow_ = backArrow;
  // shelf_ no longer changes after create() has filled it, so the page count holds for the whole
  // visit and this can be decided once.
  if (pages() > 1) {
    eng::Image& forward = display.newImage(group, "img/avancar.png", kArrowW, kArrowH);
    forward.setScale(kArrowScale, kArrowScale);
    forward.setPosition(kForwardX, kArrowY);
    forward.myName = "nextPage";
    forward.setTouchListener([this](const eng::TouchEvent& e) {
      if (e.phase == eng::TouchPhase::Ended) nextPage();
      return true;
    });
  }

  // The shadow is the same text, made before the title so that it lies under it, and moved one
  // unit right and down.
  eng::Text& shadow = display.newText(group, "My levels", 0, kTitleTop, kTitleSize);
  shadow.color = kTitleShadow;
  shadow.setPosition(game_._W / 2 + 1, shadow.y() + 1);
  eng::Text& title = display.newText(group, "My levels", 0, kTitleTop, kTitleSize);
  title.color = kTitleColour;
  title.setX(game_._W / 2);
}

int myLevelsMap::pages() const {
  // Rounds up: 10 levels give 19 / 10 = 1 page, 11 give 20 / 10 = 2. An empty shelf would give 0,
  // so the floor of 1 keeps page_ at 0 or above in showPage() and the modulo in nextPage() off
  // zero.
  return std::max(1, (static_cast<int>(shelf_.size()) + kPerPage - 1) / kPerPage);
}

// Rebuilds the shown page from shelf_ and page_. The old objects and the buttons_ that refer to
// them go together, so focusStart() and watchFocused() find no button of an earlier page.
void myLevelsMap::showPage() {
  eng::Group* page = pageGroup_.get();
  if (!page) return;
  page->removeAll();
  buttons_.clear();
  eng::Display& display = game_.engine.display;
  page_ = std::min(page_, pages() - 1);
  for (int slot = 0; slot < kPerPage; ++slot) {
    const std::size_t i = static_cast<std::size_t>(page_ * kPerPage + slot);
    // The last page may be part full: with 13 levels, page_ 1 fills slots 0 to 2 and stops at
    // index 13.
    if (i >= shelf_.size()) break;
    addLevel(*page, shelf_[i], slot);
  }
  if (shelf_.empty()) {
    eng::Text& none = display.newText(*page, "No finished levels yet: win one in the editor.", 0,
                                      140, kLabelSize, true);
    none.setX(game_._W / 2);
    none.color = kTitleColour;
  }
  if (pages() > 1) {
    eng::Text& count =
        display.newText(*page, std::to_string(page_ + 1) + "/" + std::to_string(pages()), 0,
                        kArrowY + 18, 10, true);
    // Halfway between the two arrows: (205 + 275) / 2 = 240.
    count.setX((kBackX + kForwardX) / 2);
    count.color = kTitleColour;
  }
}

void myLevelsMap::focusStart() {
  // Keys start on the level played last, else on the first that can be played.
  eng::DisplayObject* focus = nullptr;
  // The first button is taken as a fallback, and a later match with the last level replaces it.
  // Unavailable levels are not in buttons_, so a page of nothing else leaves the focus on the back
  // arrow.
  for (const Button& b : buttons_) {
    if (!focus || b.scene == game_.runs.lastLevel()) focus = b.button.get();
  }
  game_.engine.input.setFocus(focus ? focus : backArrow_.get());
}

// Lays out one shelf entry in its slot, filling rows from left to right. Slot 3 is column 1, row
// 1: centre x 355, top 52 + 1 * 42 = 94. Slot 9, the last, runs from 220 to 254, above the arrows'
// line at 285.
void myLevelsMap::addLevel(eng::Group& group, const ShelvedLevel& level, int slot) {
  eng::Display& display = game_.engine.display;
  const float x = kColumnX[slot % kColumns];
  const float top = kTop + static_cast<float>(slot / kColumns) * (kCellH + kCellGap);
  eng::RoundedRect& button = display.newRoundedRect(group, x - kCellW / 2, top, kCellW, kCellH, 6);
  button.paint.fill = kButton;
  button.paint.stroke = kButtonEdge;
  button.paint.strokeWidth = 1.5f;
  button.myName = "level." + level.scene;
  eng::Text& label = display.newText(group, level.title, 0, top + 3, kLabelSize, true);
  label.setX(x);
  label.color = kLabel;

  if (!level.plan) {
    // Shown, so the player knows it is there, but it opens nothing and keys skip it.
    button.setAlpha(kUnavailableAlpha);
    label.setAlpha(kUnavailableAlpha);
    button.focusable = false;
    eng::Text& note = display.newText(group, "unavailable", 0, top + 20, kNoteSize, true);
    note.setX(x);
    note.color = kLabel;
    return;
  }
  // A copy for the listeners, which run long after the `level` reference of this call is gone.
  const std::string scene = level.scene;
  button.setTouchListener([this, scene](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      game_.sound.clickDefault();
      game_.gotoScene(scene);
    }
    return true;
  });
  // Added before the best run is looked up, so a level without one can still be focused and
  // played; watchable turns true further down.
  buttons_.push_back({button, scene, false});

  const std::optional<RunInfo> best = game_.runs.best(scene);
  if (!best) return;
  // A best run that did not win shows no time, yet still gets its watch icon below.
  if (best->win) {
    eng::Text& time = display.newText(group, frameTime(best->time), 0, top + 20, kNoteSize, true);
    time.setX(x);
    time.color = kLabel;
    time.myName = "best." + scene;
  }
  eng::Image& icon = display.newImage(group, "img/icon_watch.png", kWatchW, kWatchH);
  icon.setScale(kWatchScale, kWatchScale);
  icon.setPosition(x + kCellW / 2 - 14, top + kCellH / 2);
  icon.myName = "watch." + scene;
  icon.focusable = false;  // the watch key reaches it through its level's button
  // Staleness only dims the icon: the listener is still attached and the level still counts as
  // watchable.
  if (best->stale) icon.setAlpha(0.55f);
  icon.setTouchListener([this, scene](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      game_.sound.clickDefault();
      game_.runs.watch(scene);
    }
    return true;
  });
  // back() is this level's own entry, as nothing else was pushed since.
  buttons_.back().watchable = true;
}

// Finds the focused object among the page's buttons. With the focus on an arrow, or on a level
// without a best run, the key does nothing.
void myLevelsMap::watchFocused() {
  const eng::DisplayObject* focused = game_.engine.input.focused();
  for (const Button& b : buttons_) {
    if (!focused || b.button.get() != focused || !b.watchable) continue;
    game_.sound.clickDefault();
    game_.runs.watch(b.scene);
    return;
  }
}

void myLevelsMap::nextPage() {
  game_.sound.clickDefault();
  // Wraps round, so the one forward arrow reaches every page: with 3 pages, 0, 1, 2 and then 0
  // again.
  page_ = (page_ + 1) % pages();
  showPage();  // the focus stays on the arrow, for the next page
}

void myLevelsMap::back() {
  game_.sound.clickDefault();
  game_.gotoScene("mapaFases");
}

void myLevelsMap::clean() {
  // The listener captures this scene, so it must not stay registered once the scene is gone.
  game_.engine.events.remove(keyListener_);
  keyListener_ = 0;
}

std::unique_ptr<eng::Scene> makeMyLevels(Game& game) { return std::make_unique<myLevelsMap>(game); }

}  // namespace lumidor
