/*
 * Tests the run clock, the pause overlay and the ad banner through the live game and engine that
 * ServiceTest provides. Time moves when a test calls t.frames, and 30 frames make one second of
 * clock. RunClock tests start the clock with showTime, while the PauseOverlay constructor starts
 * theme, clock and hidden overlay in that order, and PauseIcon reuses this for a table of icons.
 * Touches and keys go in through the engine; results are read from the DisplayInfo fields, the
 * timers in timerStash, the audio state and the trace.
 */
#include "game/classes/DisplayInfo.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include "ServiceTest.h"
#include "engine/display/Display.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "support/ParamName.h"

namespace lumidor {
namespace {

class Banner : public test::ServiceTest {};

using eng::TouchPhase;
using test::ServiceTest;

class RunClock : public ServiceTest {
 protected:
  DisplayInfo& info() { return game().displayInfo; }
  // Falls back to "(gone)" when the text object no longer exists, so a comparison fails with a
  // readable value instead of dereferencing an empty reference.
  std::string shown() { return info().clockText ? info().clockText->text() : "(gone)"; }
};

TEST_F(RunClock, CountsWholeSecondsInTheOverlay) {
  info().showTime();
  EXPECT_EQ(info().getTime(), 0);
  EXPECT_EQ(shown(), "0");
  ASSERT_TRUE(info().clockText && info().clockIcon);
  EXPECT_EQ(info().clockText->parent(), &engine().stage.overlay());
  EXPECT_FLOAT_EQ(info().clockText->size(), 15);
  EXPECT_EQ(info().clockIcon->file(), "img/clock.png");
  EXPECT_FLOAT_EQ(info().clockIcon->width(), 20);
  EXPECT_FLOAT_EQ(info().clockIcon->height(), 24);
  // Near the top right, the icon just left of the text.
  EXPECT_LT(info().clockIcon->contentBounds().xMax, info().clockText->contentBounds().xMin + 1);
  EXPECT_GT(info().clockIcon->x(), 400);
  EXPECT_LE(info().clockText->contentBounds().xMax, 480);
  EXPECT_LT(info().clockText->y(), 30);

  // The count goes up on the 30th frame: 29 frames still read 0, one more gives 1, and 270 more
  // make 300 / 30 = 10.
  t.frames(29);
  EXPECT_EQ(info().getTime(), 0);
  t.frames(1);
  EXPECT_EQ(info().getTime(), 1);
  EXPECT_EQ(shown(), "1");
  t.frames(270);
  EXPECT_EQ(info().getTime(), 10);
  EXPECT_EQ(shown(), "10");
}

TEST_F(RunClock, ASubLevelContinuesFromTheSecondsHandedOver) {
  info().showTime(40);
  t.frames(29);
  EXPECT_EQ(shown(), "40");
  t.frames(1);
  EXPECT_EQ(shown(), "41");
}

TEST_F(RunClock, TenPausedSecondsAddNothing) {
  info().showTime();
  // 60 frames give 2 seconds. The 300 paused frames would have added 10, and after the resume 30
  // frames add one, giving 3.
  t.frames(60);
  game().timerStash.pauseAll();
  t.frames(300);
  EXPECT_EQ(info().getTime(), 2);
  game().timerStash.resumeAll();
  t.frames(30);
  EXPECT_EQ(info().getTime(), 3);
}

TEST_F(RunClock, StopsWhenTheStashIsCancelledAndKeepsItsValue) {
  info().showTime();
  t.frames(90);
  // Cancelling comes before the scene change. The 90 frames after it would bring the count to 6 if
  // a timer had survived; it stays at 90 / 30 = 3 even though the text object is gone.
  game().timerStash.cancelAll();
  t.gotoScene("mainMenu");
  t.frames(90);
  EXPECT_EQ(info().getTime(), 3);
  EXPECT_FALSE(info().clockText);  // went with the scene
}

class PauseOverlay : public ServiceTest {
 protected:
  // The clock has to run before the tests look for paused timers in the stash, and the theme has
  // to play before its channel can be checked. The scene name passed to pause is the one the
  // return icon later goes to.
  PauseOverlay() {
    game().sound.playTheme();
    game().displayInfo.showTime();
    game().displayInfo.pause("mapaFases");
  }
  DisplayInfo& info() { return game().displayInfo; }
  eng::Vec2 centre(const eng::DisplayObject& o) {
    auto b = o.contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tapOn(const eng::DisplayObject& o) {
    auto c = centre(o);
    t.tap(c.x, c.y);
  }
  // One paused timer in the stash is enough. With an empty stash this is false, and so is
  // clockTicking, so neither is the opposite of the other.
  bool clockPaused() {
    for (eng::TimerId id : game().timerStash.db)
      if (engine().timers.isPaused(id)) return true;
    return false;
  }
  /// A clock timer that would still fire.
  bool clockTicking() {
    for (eng::TimerId id : game().timerStash.db)
      if (engine().timers.isActive(id) && !engine().timers.isPaused(id)) return true;
    return false;
  }
  bool themePaused() { return engine().audio->isPaused(game().sound.themeChannel); }
};

TEST_F(PauseOverlay, IsBuiltHiddenAboveTheLevelWithTheFiveIconsInThePanel) {
  ASSERT_TRUE(info().pauseButton && info().overlay);
  EXPECT_EQ(info().pauseButton->file(), "img/pause.png");
  EXPECT_EQ(info().pauseButton->parent(), &engine().stage.overlay());
  EXPECT_FALSE(info().overlayShown());
  // Pairs a pointer to member with the expected image file, so one loop can check five separate
  // fields of DisplayInfo.
  struct Icon {
    eng::Ref<eng::Image> DisplayInfo::*field;
    const char* file;
  };
  const Icon icons[] = {{&DisplayInfo::resumeIcon, "img/icon_back.png"},
                        {&DisplayInfo::menuIcon, "img/menu.png"},
                        {&DisplayInfo::returnIcon, "img/icon_return.png"},
                        {&DisplayInfo::socialIcon, "img/icon_facebook.png"},
                        {&DisplayInfo::videoIcon, "img/icon_youtube.png"}};
  for (const Icon& icon : icons) {
    eng::Image* img = (info().*icon.field).get();
    ASSERT_NE(img, nullptr) << icon.file;
    EXPECT_EQ(img->file(), icon.file);
    EXPECT_FLOAT_EQ(img->width(), 29);
    EXPECT_FLOAT_EQ(img->height(), 31);
    EXPECT_LE(img->x(), 50) << icon.file;  // in the side panel (resume on its right edge)
  }
  // From the top: return, menu, resume at mid-height, social, video at the bottom.
  EXPECT_LT(info().returnIcon->y(), info().menuIcon->y());
  EXPECT_LT(info().menuIcon->y(), info().resumeIcon->y());
  EXPECT_FLOAT_EQ(info().resumeIcon->y(), 160);
  EXPECT_LT(info().resumeIcon->y(), info().socialIcon->y());
  EXPECT_LT(info().socialIcon->y(), info().videoIcon->y());
}

TEST_F(PauseOverlay, ATouchThatSlidesOffTheButtonPausesButShowsNothing) {
  auto c = centre(*info().pauseButton.get());
  // Began alone pauses clock and theme. Ended arrives at 240, 160, away from the button, so the
  // overlay stays hidden while the game stays paused.
  t.touch(TouchPhase::Began, c.x, c.y);
  t.frames(1);
  EXPECT_TRUE(clockPaused());
  EXPECT_TRUE(themePaused());
  t.touch(TouchPhase::Moved, 240, 160);
  t.touch(TouchPhase::Ended, 240, 160);
  t.frames(1);
  EXPECT_FALSE(info().overlayShown());
  tapOn(*info().pauseButton.get());  // a second tap shows it
  EXPECT_TRUE(info().overlayShown());
  EXPECT_TRUE(clockPaused());
}

TEST_F(PauseOverlay, ResumeGoesOnWithTheClockAndTheTheme) {
  tapOn(*info().pauseButton.get());
  ASSERT_TRUE(info().overlayShown());
  t.frames(300);
  EXPECT_EQ(info().getTime(), 0);
  tapOn(*info().resumeIcon.get());
  EXPECT_FALSE(info().overlayShown());
  EXPECT_FALSE(clockPaused());
  EXPECT_FALSE(themePaused());
  t.frames(30);
  EXPECT_EQ(info().getTime(), 1);
}

TEST_F(PauseOverlay, TheBackKeyOpensAndClosesTheOverlayOncePerPressAndLeavesTheThemePlaying) {
  EXPECT_TRUE(engine().events.dispatchKey({"back", eng::KeyPhase::Down}));
  EXPECT_FALSE(engine().events.dispatchKey({"volumeUp", eng::KeyPhase::Down}));
  EXPECT_TRUE(info().overlayShown());
  EXPECT_TRUE(clockPaused());
  // Unlike a touch on the pause button, the back key pauses the clock but leaves the theme
  // running.
  EXPECT_FALSE(themePaused());
  EXPECT_TRUE(engine().events.dispatchKey({"back", eng::KeyPhase::Up}));  // taken, no effect
  EXPECT_TRUE(info().overlayShown());
  // A count of 1 after both Down and Up shows that the release did not toggle the overlay a second
  // time.
  EXPECT_EQ(soundCount("play", "sounds/menuShowHide.ogg"), 1);
  EXPECT_FLOAT_EQ(engine().audio->masterVolume(), 1.0f);  // showHide sets no volume
  // The next press closes it, as the resume icon does.
  EXPECT_TRUE(engine().events.dispatchKey({"back", eng::KeyPhase::Down}));
  EXPECT_FALSE(info().overlayShown());
  EXPECT_FALSE(clockPaused());
  // Losing the window's focus only ever opens it.
  EXPECT_TRUE(engine().events.dispatchKey({"pause", eng::KeyPhase::Down}));
  EXPECT_TRUE(info().overlayShown());
  EXPECT_TRUE(engine().events.dispatchKey({"pause", eng::KeyPhase::Down}));
  EXPECT_TRUE(info().overlayShown());
}

TEST_F(PauseOverlay, TheLevelFreezesUnderTheOverlayAndResumesExactlyWhereItStood) {
  eng::Group& level = engine().stage.sceneGroup();
  // Four things should stop together: this falling body, the tween on slider, the frame counter
  // and touches on control.
  eng::Rect& box = engine().display.newRect(level, 200, 0, 10, 10);
  eng::BodyDef def;
  def.type = eng::BodyType::Dynamic;
  engine().physics.addBody(box, def);
  eng::Rect& slider = engine().display.newRect(level, 0, 100, 10, 10);
  eng::TweenParams p;
  p.time = 2000;
  p.x = 400;
  game().tm.add(slider, p);
  int frames = 0;
  engine().events.addEnterFrame([&] { ++frames; });
  int levelTouches = 0;
  eng::Rect& control = engine().display.newRect(level, 300, 200, 60, 60);
  control.setTouchListener([&](const eng::TouchEvent&) {
    ++levelTouches;
    return true;
  });
  // Gets the motion going first, so the freeze is tested on objects in mid-course and not on ones
  // that had yet to start.
  t.frames(5);

  tapOn(*info().pauseButton.get());
  ASSERT_TRUE(info().overlayShown());
  // Read after the overlay is up, so movement during the tap itself does not count against the
  // freeze.
  const float y0 = box.y(), x0 = slider.x();
  const int frames0 = frames;
  t.frames(60);
  EXPECT_FLOAT_EQ(box.y(), y0);     // no physics step
  EXPECT_FLOAT_EQ(slider.x(), x0);  // no tween
  EXPECT_EQ(frames, frames0);       // no per-frame motion
  t.tap(330, 230);                  // the level takes no touch under the overlay
  // The same point counts touches once the overlay is closed, so 0 here means blocked and not
  // badly aimed.
  EXPECT_EQ(levelTouches, 0);

  tapOn(*info().resumeIcon.get());
  EXPECT_FALSE(info().overlayShown());
  t.frames(15);
  EXPECT_GT(box.y(), y0 + 5);  // on again
  EXPECT_GT(slider.x(), x0 + 5);
  EXPECT_GT(frames, frames0);
  t.tap(330, 230);
  // One tap sends Began and Ended, and the listener counts both.
  EXPECT_EQ(levelTouches, 2);
}

TEST_F(PauseOverlay, NoIconLiesUnderThePauseButton) {
  const eng::Bounds pause = info().pauseButton->contentBounds();
  for (eng::Image* icon : {info().resumeIcon.get(), info().menuIcon.get(), info().returnIcon.get(),
                           info().socialIcon.get(), info().videoIcon.get()}) {
    ASSERT_NE(icon, nullptr);
    const eng::Bounds b = icon->contentBounds();
    // Two boxes overlap when their ranges cross on both axes. The strict comparisons let boxes
    // that merely share an edge pass.
    const bool overlaps =
        b.xMin < pause.xMax && pause.xMin < b.xMax && b.yMin < pause.yMax && pause.yMin < b.yMax;
    EXPECT_FALSE(overlaps) << icon->file();
  }
}

// One row per icon that leaves the level or opens a link; in the table below exactly one of scene
// and url is set per row.
struct IconCase {
  const char* name;
  eng::Ref<eng::Image> DisplayInfo::*icon;
  const char* scene;  // the change it asks for, or null
  const char* url;    // the link it opens, or null
};
void PrintTo(const IconCase& c, std::ostream* os) { *os << c.name; }

const std::vector<IconCase> kIcons = {
    {"return", &DisplayInfo::returnIcon, "mapaFases", nullptr},
    {"menu", &DisplayInfo::menuIcon, "mainMenu", nullptr},
    {"social", &DisplayInfo::socialIcon, nullptr, config::kSocialPageUrl},
    {"video", &DisplayInfo::videoIcon, nullptr, config::kVideoUrl},
};

class PauseIcon : public PauseOverlay, public ::testing::WithParamInterface<IconCase> {};

TEST_P(PauseIcon, ClicksThenActsOnEnded) {
  const IconCase& c = GetParam();
  tapOn(*info().pauseButton.get());
  eng::DisplayObject& icon = *(info().*c.icon).get();
  auto at = centre(icon);
  t.touch(TouchPhase::Began, at.x, at.y);
  t.frames(1);
  // Still 0 after the overlay was opened by touch, so opening it that way plays no such sound and
  // the single play counted below belongs to the icon.
  EXPECT_EQ(soundCount("play", "sounds/menuShowHide.ogg"), 0);  // nothing before "ended"
  t.touch(TouchPhase::Ended, at.x, at.y);
  t.frames(1);
  EXPECT_EQ(soundCount("play", "sounds/menuShowHide.ogg"), 1);
  // After an icon's click the master volume is 0.95, where the back key leaves it at 1.
  EXPECT_FLOAT_EQ(engine().audio->masterVolume(), 0.95f);
  if (c.scene) {
    EXPECT_EQ(t.sceneName(), c.scene);
    EXPECT_EQ(t.trace("scene").back()["record"], game().params->toJson());
    EXPECT_FALSE(clockTicking());  // leaving resumes nothing: the level's clock went with it
  }
  if (c.url) {
    ASSERT_FALSE(t.trace("link").empty());
    EXPECT_EQ(t.trace("link").back()["url"], c.url);
  }
}

INSTANTIATE_TEST_SUITE_P(Icons, PauseIcon, ::testing::ValuesIn(kIcons), eng::test::PrintedName());

TEST_F(Banner, ShowAdsInitialisesEveryTimeAndShowsABannerAtY) {
  // Without an argument the banner goes to y 0. Each call traces init and then show, so two calls
  // fill entries 0 to 3 and the second show is entry 3.
  game().displayInfo.showAds();
  game().displayInfo.showAds(290);
  auto banner = t.trace("banner");
  ASSERT_EQ(banner.size(), 4u);
  EXPECT_EQ(banner[0]["op"], "init");
  EXPECT_EQ(banner[0]["provider"], "admob");
  EXPECT_EQ(banner[0]["appId"], config::kAdUnitId);
  EXPECT_EQ(banner[1]["op"], "show");
  EXPECT_EQ(banner[1]["kind"], "banner");
  EXPECT_EQ(banner[1]["y"], 0);
  EXPECT_EQ(banner[3]["y"], 290);
  EXPECT_TRUE(engine().banner.isShown());  // tests draw banners, as --banners does
}

}  // namespace
}  // namespace lumidor
