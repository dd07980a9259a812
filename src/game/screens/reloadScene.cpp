#include "game/screens/reloadScene.h"

#include <string>

#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/classes/DisplayInfo.h"
#include "game/classes/Score2.h"
#include "game/classes/ScoreGoogle.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/classes/transitionManager.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/runs/Runs.h"
#include "game/desktop/timeAttack/WorldRun.h"
#include "game/desktop/timeAttack/frameTime.h"
#include "game/editor/editorScene.h"
#include "game/levelFiles/world2.h"
#include "game/scenes.h"
#include "game/screens/sceneryPrefetch.h"
#include "game/tables/ScoreList.h"

namespace lumidor {

namespace {

constexpr const char* kHappy = "happy.png";
constexpr eng::Color kAhead{67, 199, 67, 255};   // the house's green
constexpr eng::Color kBehind{235, 64, 52, 255};  // red

// A button that acts when the touch ends on it.
void onEnded(eng::DisplayObject& button, std::function<void()> action) {
  button.setTouchListener([action = std::move(action)](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) action();
    return true;
  });
}

// Next: the following level with the record (level 13's sub-level when it names one). A level this
// build does not have yet leads to the level map, where the player sees where they stand, instead
// of leaving Next dead.
void goOn(Game& game, const std::shared_ptr<SceneRecord>& record) {
  if (record->subFase && !record->subFase->empty()) {
    game.gotoScene(*record->subFase, record);
    return;
  }
  if (record->nextPhase && game.engine.scenes.has(*record->nextPhase)) {
    game.gotoScene(*record->nextPhase, record);
    return;
  }
  game.log(record->nextPhase.value_or("the next level") + " is not in this build; back to the map");
  const bool world2 = record->actualPhase && record->actualPhase->starts_with(kWorld2Prefix);
  game.gotoScene(world2 ? kWorld2MapScene : "mapaFases", game.params);
}

}  // namespace

void reloadScene::create(eng::Group& group, eng::Group& /*overlay*/) {
  game_.timerStash.cancelAll();
  record_ = game_.receivedRecord();
  if (!record_) record_ = std::make_shared<SceneRecord>();
  watched_ = game_.runs.takeWatched();

  // After a watched level 13 the result shows like any watch's; Next goes on to the sub-level.
  if (watched_ || !record_->subFase || record_->subFase->empty()) {
    showResult(group);
    // Next is the likely pick: its scenery decodes while the result shows.
    if (record_->nextPhase) prefetchScenery(game_, *record_->nextPhase);
  } else {
    // Level 13's exit: nothing of our own, the sub-level starts shortly with the same record.
    if (record_->cancelTransitionManager) record_->cancelTransitionManager->cancelAll();
    Game& game = game_;
    std::shared_ptr<SceneRecord> record = record_;
    game_.timerStash.add(kHandOverMs,
                         [&game, record] { game.gotoScene(*record->subFase, record); });
  }
  game_.displayInfo.showAds(game_._H - 50);
}

void reloadScene::showResult(eng::Group& group) {
  eng::Display& display = game_.engine.display;
  const float cx = game_._W / 2;
  const bool won = record_->status.value_or("") == kHappy;
  // A test play leads back to its editor, lost or won.
  const bool blocked = record_->blockBtnNext.value_or(false) && record_->nextPhase != kEditorScene;

  // The backdrop, the face, the buttons and the score line, backdrop at the back.
  eng::Image& background = display.newImage(group, "img/perdeu.png", 590, 370);
  background.setPosition(cx, game_._H / 2);
  eng::Image& faceImg =
      display.newImage(group, "img/" + record_->status.value_or("angry.png"), 185, 175);
  faceImg.setPosition(cx, kFaceY);
  face = faceImg;

  auto button = [&](const char* file, float x) -> eng::Image& {
    eng::Image& b = display.newImage(group, file, 64, 70);
    b.setScale(kButtonScale, kButtonScale);
    b.setPosition(x, kButtonY);
    return b;
  };
  // After a win, or after watching, the level's best run can be watched (again).
  Game& game = game_;
  const std::string level = game_.runs.lastLevel();
  const bool watchable = (won || watched_) && !level.empty() && game_.runs.best(level);
  // Menu, retry and next a gap apart; Watch, when there is a run to watch, after Next.
  eng::Image& menu = button("img/iconLargeMenu.png", cx - kButtonGap);
  eng::Image& retry = button("img/iconLargeReload.png", cx);
  eng::Image& next =
      button(blocked ? "img/iconLargeBlockNext.png" : "img/iconLargeNext.png", cx + kButtonGap);
  if (watchable) {
    eng::Image& watch = button("img/iconLargeWatch.png", cx + 2 * kButtonGap);
    watchButton = watch;
    onEnded(watch, [&game, level] { game.runs.watch(level); });
  }
  menuButton = menu;
  retryButton = retry;
  nextButton = next;
  std::shared_ptr<SceneRecord> record = record_;
  if (!blocked) {
    onEnded(next, [&game, record] { goOn(game, record); });
  }
  // Created empty at the centre line: a text keeps its centre when it changes.
  eng::Text& text = display.newText(group, "", cx, kScoreTop, 16, true);
  scoreText = text;

  // The accumulated score as saved; nothing before the first win.
  const std::optional<long long> score = ScoreList::load(game_.score2).total();

  // Count-up: "Score: 1" .. "Score: 9", then the stored score. The timer may outlive this
  // screen (a level does not cancel the stash), so it holds nothing of the scene but a Ref.
  auto counter = std::make_shared<int>(0);
  eng::Ref<eng::Text> target = text;
  game_.timerStash.add(
      1,
      [counter, target, score] {
        ++*counter;
        eng::Text* t = target.get();
        if (!t) return;
        if (*counter < kCountUpRuns) {
          t->setText("Score: " + std::to_string(*counter));
        } else {
          t->setText("Score: " + std::to_string(score.value_or(0)));
        }
      },
      kCountUpRuns);

  // The stored score goes to the leaderboard again, after a defeat as after a win. A
  // watched run is no play of the player's: nothing goes to the leaderboard.
  if (score && !watched_) game_.scoreGoogle.submit(*score);
  if (watched_) addReplayBadge(group);
  if (won && !watched_ && game_.runs.lastWin()) addTimes(group, *game_.runs.lastWin());
  if (const int speed = game_.runs.lastSpeed(); speed < 100) addSpeedNote(group, speed);

  // The level's theme gives way to the victory or the game-over sound.
  game_.sound.stopTheme();
  if (won) {
    game_.sound.playVictory();
  } else {
    game_.sound.playGameover();
  }

  // Whatever tween the level left behind stops.
  if (record_->cancelTransitionManager) record_->cancelTransitionManager->cancelAll();

  // Menu goes to the main menu with a fresh record, Retry plays the level again.
  auto toMenu = [&game] {
    auto fresh = std::make_shared<SceneRecord>();
    fresh->actualPhase = "mundo01.fase1";
    game.gotoScene("mainMenu", fresh);
  };
  onEnded(menu, toMenu);
  auto again = [&game, record] {
    if (record->actualPhase) game.gotoScene(*record->actualPhase);
  };
  onEnded(retry, again);
  // A whole-world run goes on by itself: Next after a win, Retry after a defeat.
  if (game_.worldRun.active() && !watched_) {
    if (won) {
      goOn(game, record);
    } else {
      again();
    }
  }
  // The retry key is Retry here too, whatever has the focus.
  retryListener_ = game_.engine.events.addKey([again](const eng::KeyEvent& e) {
    if (e.keyName != kRetryKey) return false;
    if (e.phase == eng::KeyPhase::Down) again();
    return true;
  });
  // Keys start on Next, or on Retry after a defeat (on Watch after watching); the back key is
  // the menu button.
  eng::DisplayObject* focus = blocked ? &retry : &next;
  if (watched_ && watchButton.get()) focus = watchButton.get();
  game_.engine.input.setFocus(focus);
  backListener_ = onBackKey(game_.engine.events, toMenu);
}

void reloadScene::addReplayBadge(eng::Group& group) {
  eng::Display& display = game_.engine.display;
  const std::string text = watched_->stale ? "replay - stale run" : "replay";
  // In the top-left corner, clear of the face that fills the top of the middle.
  eng::Text& label = display.newText(group, text, kBadgeLeft + kBadgePad, 5, 13, true);
  const float w = label.contentBounds().xMax - kBadgeLeft + kBadgePad;
  eng::RoundedRect& back = display.newRoundedRect(group, kBadgeLeft, 4, w, 18, 5);
  back.paint.fill = eng::Color{200, 30, 60, 230};
  group.insert(back, group.indexOf(label));
  replayBadge = label;
}

// This run's time, the best it raced and how far ahead (green) or behind (red) it finished.
void reloadScene::addTimes(eng::Group& group, const Runs::LastWin& win) {
  eng::Display& display = game_.engine.display;
  const float cx = game_._W / 2;
  auto line = [&](const std::string& text, float x) -> eng::Text& {
    eng::Text& t = display.newText(group, text, 0, kTimesTop, kTimesSize, true);
    t.setX(x);
    return t;
  };
  if (!win.best) {
    runTime = line("Time " + frameTime(win.time), cx);
    return;
  }
  runTime = line("Time " + frameTime(win.time), cx - kTimesGap);
  bestTime = line("Best " + frameTime(*win.best), cx);
  eng::Text& diff = line(frameDifference(win.time, *win.best), cx + kTimesGap);
  diff.color = win.time <= *win.best ? kAhead : kBehind;
  timeDifference = diff;
}

// Small and dim in the top-right corner: the result counts the same, this only tells it.
void reloadScene::addSpeedNote(eng::Group& group, int speed) {
  eng::Text& note = game_.engine.display.newText(
      group, "played at " + std::to_string(speed) + " % speed", 0, 6, kNoteSize);
  note.color = eng::Color{235, 235, 245, 190};
  note.setX(game_._W - kNoteRight - note.width() / 2);
  speedNote = note;
}

void reloadScene::clean() {
  game_.engine.events.remove(backListener_);
  game_.engine.events.remove(retryListener_);
  backListener_ = 0;
  retryListener_ = 0;
  game_.log("saí do reloadScene");
}

std::unique_ptr<eng::Scene> makeReloadScene(Game& game) {
  return std::make_unique<reloadScene>(game);
}

}  // namespace lumidor
