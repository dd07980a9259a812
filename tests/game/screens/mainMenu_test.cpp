/*
 * Drives the main menu with simulated touches, keys and frames, and checks it through its images
 * and panels, the engine's state and the traces of alerts, links, audio and scene changes. The
 * fixture enters the menu before each test, and most actions need some frames to run before their
 * effect can be checked. Audio is marked just before an action, so that clicks and calls are
 * counted from there on. The two sliding panels share one set of tests, run once for each of them.
 */
#include "game/screens/mainMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <ostream>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/Banner.h"
#include "engine/system/Leaderboard.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/config.h"
#include "game/screens/mapaFases.h"
#include "menuFixture.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

using M = mainMenu;

class MainMenu : public test::MenuTest {
 protected:
  void SetUp() override { enter("mainMenu", game().params); }
  // Valid only while the menu is the current scene, since the cast result is dereferenced
  // unchecked. Fetch it again after a scene change instead of keeping the reference.
  mainMenu& menu() { return *dynamic_cast<mainMenu*>(engine().scenes.current()); }
  void tap(const M::Place& p) { t.tap(p.x, p.y); }
  void slideTime() { t.frames(8); }  // 250 ms and a little
  // The addresses opened so far, in the order they were opened, with repeats kept.
  std::vector<std::string> links() const {
    std::vector<std::string> urls;
    for (const auto& e : t.trace("link")) urls.push_back(e["url"]);
    return urls;
  }
};

// The theme's channel tells a theme that goes on from one that starts again: the map must keep the
// channel, while the menu must stop it and play the file anew.
TEST_F(MainMenu, EntryRestartsTheMenuThemeFromItsStartOnEveryVisit) {
  const eng::Channel first = game().sound.themeMenuChannel;
  ASSERT_NE(first, 0);
  EXPECT_FLOAT_EQ(engine().audio->volume(first), 0.25f);

  // Via the map, where the theme goes on, and back: the menu starts it again.
  tap(M::kPlay);
  ASSERT_EQ(t.sceneName(), "mapaFases");
  EXPECT_EQ(game().sound.themeMenuChannel, first);
  markAudio();
  t.tap(mapaFases::kBackX, mapaFases::kArrowY);
  ASSERT_EQ(t.sceneName(), "mainMenu");

  const auto calls = audioSinceMark();
  auto stopped = std::find_if(calls.begin(), calls.end(), [&](const eng::AudioCall& c) {
    return c.op == "stop" && c.channel == first;
  });
  // Searches on from the stop, so a play that came before it does not count. With no stop found
  // the range is empty, and the assertions below report it.
  auto restarted = std::find_if(stopped, calls.end(), [](const eng::AudioCall& c) {
    return c.op == "play" && c.file == "sounds/themeMenu.ogg" && c.loops == -1;
  });
  ASSERT_NE(stopped, calls.end());
  ASSERT_NE(restarted, calls.end());
  EXPECT_EQ(game().sound.themeMenuChannel, restarted->channel);
  EXPECT_FLOAT_EQ(engine().audio->volume(restarted->channel), 0.25f);
  EXPECT_TRUE(engine().audio->isPlaying(restarted->channel));
}

// The level theme and the timer are started with the menu already open, so it is the second entry
// that has to clear them.
TEST_F(MainMenu, EntryStopsTheLevelThemeCancelsTheStashAndShowsTheBannerAt290) {
  game().sound.playTheme();
  int fired = 0;
  game().timerStash.add(200, [&] { ++fired; });
  t.gotoScene("mainMenu", game().params);
  // Long enough for the timer to have fired if the entry had left it in the stash.
  t.frames(30);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(game().sound.themeChannel, 0);
  EXPECT_TRUE(engine().banner.isShown());
  EXPECT_FLOAT_EQ(engine().banner.y(), 290);
}

// The menu is entered again with a record of the test's own, so the map can be seen to receive
// that one and not the game's default parameters.
TEST_F(MainMenu, PlayPassesTheMenusOwnRecordToTheMap) {
  auto record = test::recordWith("mundo01.fase1");
  t.gotoScene("mainMenu", record);
  markAudio();
  // Began and Ended are sent apart, with a frame between them, because the pressed image shows
  // only while the finger is down.
  t.touch(eng::TouchPhase::Began, M::kPlay.x, M::kPlay.y);
  t.frames(1);
  EXPECT_TRUE(menu().playPressedImage()->isVisible());
  t.touch(eng::TouchPhase::Ended, M::kPlay.x, M::kPlay.y);
  t.frames(1);
  ASSERT_EQ(t.sceneName(), "mapaFases");
  EXPECT_EQ(game().receivedRecord(), record);
  EXPECT_EQ(lastChange()["record"], record->toJson());
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(t.logged("cleaned main menu"));
}

TEST_F(MainMenu, APressedImageEndsWithItsTouchWhereverTheFingerIsLifted) {
  t.touch(eng::TouchPhase::Began, M::kPlay.x, M::kPlay.y);
  t.frames(1);
  ASSERT_TRUE(menu().playPressedImage()->isVisible());
  // The two images swap: the normal one does not show round the pressed one.
  EXPECT_FLOAT_EQ(menu().playImage()->alpha(), 0);
  t.touch(eng::TouchPhase::Moved, 120, 40);
  t.touch(eng::TouchPhase::Ended, 120, 40);  // over nothing: no map
  t.frames(1);
  EXPECT_FALSE(menu().playPressedImage()->isVisible());
  EXPECT_FLOAT_EQ(menu().playImage()->alpha(), 1);
  EXPECT_EQ(t.sceneName(), "mainMenu");

  // The same press, now lifted over a control that has its own action: neither Play nor the other
  // control may act on it.
  t.touch(eng::TouchPhase::Began, M::kPlay.x, M::kPlay.y);
  t.frames(1);
  t.touch(eng::TouchPhase::Ended, M::kVideo.x, M::kVideo.y);  // over another control
  t.frames(1);
  EXPECT_FALSE(menu().playPressedImage()->isVisible());
  EXPECT_EQ(t.sceneName(), "mainMenu");
}

TEST_F(MainMenu, TrophyAndRankingBothPressTheTrophyAndOpenTheLeaderboardWithoutAClick) {
  for (const M::Place* control : {&M::kTrophy, &M::kRanking}) {
    SCOPED_TRACE(control->image);
    // The trace grows over both rounds of the loop, so each round counts from where it found it.
    const std::size_t requests = t.trace("leaderboard").size();
    markAudio();
    t.touch(eng::TouchPhase::Began, control->x, control->y);
    t.frames(1);
    // The leaderboard screen takes the touch from here on: the Trophy does not stay pressed
    // under it, nor after it closes.
    EXPECT_TRUE(engine().leaderboard.screenShown());
    EXPECT_FALSE(menu().trophyPressedImage()->isVisible());
    EXPECT_FLOAT_EQ(menu().trophyImage()->alpha(), 1);
    EXPECT_FALSE(menu().playPressedImage()->isVisible());
    const auto board = t.trace("leaderboard");
    ASSERT_EQ(board.size(), requests + 2);
    EXPECT_EQ(board[requests]["request"], "login");
    EXPECT_EQ(board[requests + 1]["request"], "leaderboards");
    EXPECT_EQ(clicks(), 0);
    // The screen closes before the finger is lifted, so this late Ended reaches the menu and must
    // not bring the pressed image back.
    engine().leaderboard.closeScreen();
    t.touch(eng::TouchPhase::Ended, control->x, control->y);
    t.frames(1);
    EXPECT_FALSE(menu().trophyPressedImage()->isVisible());
    EXPECT_FLOAT_EQ(menu().trophyImage()->alpha(), 1);
  }
}

TEST_F(MainMenu, LinksOpenTheConfiguredPagesAndOnlyTheStoreLinkIsSilent) {
  markAudio();
  tap(M::kSocial);
  tap(M::kVideo);
  EXPECT_EQ(clicks(), 2);
  // Opening the panel clicks too, so the audio is marked again after it and only the star's own
  // tap is counted.
  tap(M::kRating);
  slideTime();
  markAudio();
  // The star's place is read after the slide, because the picture moves with its panel.
  const auto& star = *menu().panel(M::kRatingPanel).picture.get();
  t.tap(star.x(), star.y());
  EXPECT_EQ(clicks(), 0);
  // Three links for four taps: the one on the rating control only opens its panel.
  EXPECT_EQ(links(), (std::vector<std::string>{config::kSocialPageUrl, config::kVideoUrl,
                                               config::kStorePageUrl}));
}

// One panel with the control that opens it and the text it must show. The opener is a pointer to
// one of the menu's own places, not a copy.
struct PanelCase {
  const char* name;
  M::PanelKind kind;
  const M::Place* opener;
  const char* text;
};
// Shows a case by its name where gtest would otherwise dump its bytes.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.name; }

// Adds only the parameter interface, since MainMenu already brings the gtest fixture base that
// TestWithParam would bring a second time.
class MainMenuPanel : public MainMenu, public ::testing::WithParamInterface<PanelCase> {};

// Follows one panel through its states: waiting above the screen, sliding in, in, asked for again,
// and sliding out. The panel is held by reference, so each check reads its state at that moment.
TEST_P(MainMenuPanel, SlidesInOverAQuarterSecondShowsItsContentsOnlyOnceInAndSlidesOut) {
  const auto& p = menu().panel(GetParam().kind);
  EXPECT_EQ(p.text->text(), GetParam().text);
  // Where the board waits before its first opening. A slide out later leaves it at -800 instead,
  // so the two heights are checked separately.
  EXPECT_FLOAT_EQ(p.board->y(), M::kPanelBuildTop + 110);
  EXPECT_FLOAT_EQ(p.board->x(), 240);

  markAudio();
  tap(*GetParam().opener);
  EXPECT_EQ(clicks(), 1);
  // The tap has already run the first frames of the slide, so the board must be somewhere between
  // its start and its final 160.
  EXPECT_GT(p.board->y(), M::kPanelBuildTop + 110);
  EXPECT_LT(p.board->y(), 160);
  EXPECT_FALSE(p.text->isVisible());
  EXPECT_FALSE(p.picture->isVisible());
  EXPECT_FALSE(p.close->isVisible());
  // The close button takes no touch until the panel has arrived.
  EXPECT_NE(touchableAt(p.close->x(), p.close->y()),
            static_cast<eng::DisplayObject*>(p.close.get()));

  slideTime();
  EXPECT_FLOAT_EQ(p.board->y(), 160);
  EXPECT_EQ(p.state, M::PanelState::In);
  EXPECT_TRUE(p.text->isVisible());
  EXPECT_TRUE(p.picture->isVisible());
  EXPECT_TRUE(p.close->isVisible());

  // Asked again while in: the same place, nothing else changes.
  tap(*GetParam().opener);
  slideTime();
  EXPECT_FLOAT_EQ(p.board->y(), 160);
  EXPECT_TRUE(p.text->isVisible());
  EXPECT_TRUE(p.close->isVisible());

  markAudio();
  t.tap(p.close->x(), p.close->y());
  EXPECT_EQ(clicks(), 1);
  // Text, picture and button go as soon as the closing starts, not when the board is out.
  EXPECT_FALSE(p.text->isVisible());
  EXPECT_FALSE(p.picture->isVisible());
  EXPECT_FALSE(p.close->isVisible());
  slideTime();
  EXPECT_FLOAT_EQ(p.board->y(), -800);
  EXPECT_EQ(p.state, M::PanelState::Out);
}

// Turns a panel round in the middle of its slide out. The newer slide has to win: the board ends
// at 160 with its contents shown, and the end of the older one must not hide them or move the
// board away.
TEST_P(MainMenuPanel, OpenedAgainWhileSlidingOutItEndsInWithItsContents) {
  const auto& p = menu().panel(GetParam().kind);
  tap(*GetParam().opener);
  slideTime();
  t.tap(p.close->x(), p.close->y());  // out: 2 of its 8 frames run
  tap(*GetParam().opener);            // in again before it is out
  t.tap(p.close->x(), p.close->y());  // not arrived: the close button is not there yet
  EXPECT_FALSE(p.close->isVisible());
  slideTime();
  EXPECT_FLOAT_EQ(p.board->y(), 160);
  EXPECT_EQ(p.state, M::PanelState::In);
  EXPECT_TRUE(p.close->isVisible());
  t.frames(10);  // the overtaken slide out ends nothing
  EXPECT_FLOAT_EQ(p.board->y(), 160);
  EXPECT_TRUE(p.text->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Panels, MainMenuPanel,
                         ::testing::Values(PanelCase{"credits", M::kCreditsPanel, &M::kCredits,
                                                     "Developed by Torvane Lab"},
                                           PanelCase{"rating", M::kRatingPanel, &M::kRating,
                                                     "Liked ?"}),
                         eng::test::PrintedName());

// The two hit tests prove that the panel really covers Play. Without them the tap could reach the
// map simply because nothing was in its way.
TEST_F(MainMenu, PlayUnderAnOpenPanelStillLeadsToTheMap) {
  tap(M::kCredits);
  slideTime();
  ASSERT_EQ(menu().panel(M::kCreditsPanel).state, M::PanelState::In);
  // The panel and its text and picture lie over Play and take no touch.
  EXPECT_TRUE(menu().panel(M::kCreditsPanel).board->hitTest(M::kPlay.x, M::kPlay.y));
  EXPECT_TRUE(menu().panel(M::kCreditsPanel).picture->hitTest(M::kPlay.x, M::kPlay.y));
  tap(M::kPlay);
  EXPECT_EQ(t.sceneName(), "mapaFases");
}

// Switching off ends the theme's channel, which becomes 0, and switching on starts a new one. Each
// icon shows the current state, and a tap on it changes to the other.
TEST_F(MainMenu, TheSoundIconsToggleTheMenuThemeAndEveryEntryStartsWithSoundOn) {
  markAudio();
  tap(M::kSoundOn);
  EXPECT_EQ(clicks(), 1);
  EXPECT_FALSE(menu().soundOnIcon()->isVisible());
  EXPECT_TRUE(menu().soundOffIcon()->isVisible());
  EXPECT_EQ(game().sound.themeMenuChannel, 0);
  EXPECT_FALSE(game().sound.flagPauseAll);  // level 1 keeps its music

  tap(M::kSoundOff);
  EXPECT_EQ(clicks(), 2);
  EXPECT_TRUE(menu().soundOnIcon()->isVisible());
  EXPECT_FALSE(menu().soundOffIcon()->isVisible());
  ASSERT_NE(game().sound.themeMenuChannel, 0);
  EXPECT_TRUE(engine().audio->isPlaying(game().sound.themeMenuChannel));

  // Leaves the sound off on purpose, so that the next entry has something to reset.
  tap(M::kSoundOn);
  t.gotoScene("mainMenu", game().params);
  EXPECT_TRUE(menu().soundOnIcon()->isVisible());
  EXPECT_FALSE(menu().soundOffIcon()->isVisible());
  EXPECT_NE(game().sound.themeMenuChannel, 0);
}

TEST_F(MainMenu, TheBackKeyAsksWhetherToQuitAndYesQuits) {
  // Both phases of the key are sent, and only one of them may raise the question.
  t.key("back", eng::KeyPhase::Down);
  t.key("back", eng::KeyPhase::Up);
  t.frames(1);
  const auto asked = t.trace("alert");
  ASSERT_EQ(asked.size(), 1u);  // one question at a time
  EXPECT_EQ(asked[0]["title"], "Lumidor");
  EXPECT_EQ(asked[0]["message"], "Wanted exit to the game ?");
  EXPECT_EQ(asked[0]["buttons"], (nlohmann::json{"Yes", "No"}));

  // The index follows the order of the buttons: 1 is No, which closes the question and leaves the
  // game running, and 0 is Yes. Asking again after No shows that the menu still listens for the
  // key.
  engine().alert.choose(1);
  EXPECT_FALSE(engine().platform.quitRequested());
  EXPECT_FALSE(engine().alert.isShown());
  t.key("back");
  t.frames(1);
  ASSERT_TRUE(engine().alert.isShown());
  engine().alert.choose(0);
  EXPECT_TRUE(engine().platform.quitRequested());
}

TEST_F(MainMenu, LeavingTheMenuRemovesItsBackKeyListener) {
  const std::size_t withMenu = engine().events.count();
  tap(M::kPlay);
  ASSERT_EQ(t.sceneName(), "mapaFases");
  // Less rather than an exact count, as the map may have listeners of its own. The back key below
  // then shows by its effect that the menu's question is gone.
  EXPECT_LT(engine().events.count(), withMenu);
  t.key("back");
  t.frames(1);
  EXPECT_TRUE(t.trace("alert").empty());
  EXPECT_EQ(t.sceneName(), "mainMenu");  // the map's own back, with no question
}

TEST_F(MainMenu, TheKeyboardFocusStartsOnPlayAndEnterPressesIt) {
  // Finds the focused control by its position, which must equal the place's coordinates exactly.
  // With nothing focused the answer is false.
  auto focusedOn = [&](const M::Place& p) {
    const eng::DisplayObject* f = engine().input.focused();
    return f && f->x() == p.x && f->y() == p.y;
  };
  EXPECT_TRUE(focusedOn(M::kPlay));
  t.key("right");  // the nearest control to its right
  t.frames(1);
  EXPECT_TRUE(focusedOn(M::kTrophy));
  t.key("left");
  t.frames(1);
  EXPECT_TRUE(focusedOn(M::kPlay));
  t.key("enter");
  t.frames(1);
  EXPECT_EQ(t.sceneName(), "mapaFases");
}

}  // namespace
}  // namespace lumidor
