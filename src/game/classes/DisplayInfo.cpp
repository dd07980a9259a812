#include "game/classes/DisplayInfo.h"

#include <array>

#include "engine/App.h"
#include "engine/display/Display.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Stage.h"
#include "engine/system/Banner.h"
#include "engine/system/NativeAlert.h"
#include "engine/system/Platform.h"
#include "game/SceneFlow.h"
#include "game/classes/Sound.h"
#include "game/classes/timerManager.h"
#include "game/config.h"
#include "game/desktop/keyBindings.h"
#include "game/desktop/settings/SettingsMenu.h"

namespace lumidor {

namespace {

constexpr float kClockTextSize = 15;
constexpr float kClockTextLeft = 446;  // the text's left edge; the icon sits just left of it
constexpr float kClockTextTop = 6;
constexpr float kClockIconW = 20, kClockIconH = 24;
constexpr eng::Color kClockOutline{20, 28, 48, 255};
constexpr std::array<eng::Vec2, 4> kOutline{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
// The plate: from left of the icon to the screen's edge, room for three figures.
constexpr float kBackingLeft = kClockTextLeft - 4 - kClockIconW - 3, kBackingTop = 3;
constexpr float kBackingW = 480 - 2 - kBackingLeft, kBackingH = 24;
constexpr eng::Color kBacking{20, 28, 48, 215};

bool over(const eng::DisplayObject& obj, const eng::TouchEvent& e) {
  return obj.contentBounds().contains(e.x, e.y);
}

}  // namespace

void DisplayInfo::showTime(std::optional<int> start) {
  seconds = start.value_or(0);
  eng::Engine& engine = engine_;
  eng::Group& hud = engine.stage.overlay();

  eng::RoundedRect& backing =
      engine.display.newRoundedRect(hud, kBackingLeft, kBackingTop, kBackingW, kBackingH, 6);
  backing.paint.fill = kBacking;
  clockBacking = backing;
  // A dark outline under the white figures, so they read on the light skies as on the dark.
  const std::string shown = std::to_string(seconds);
  for (std::size_t i = 0; i < kOutline.size(); ++i) {
    eng::Text& edge = engine.display.newText(hud, shown, kClockTextLeft + kOutline[i].x,
                                             kClockTextTop + kOutline[i].y, kClockTextSize);
    edge.color = kClockOutline;
    clockOutline[i] = edge;
  }
  eng::Text& text =
      engine.display.newText(hud, shown, kClockTextLeft, kClockTextTop, kClockTextSize);
  clockText = text;
  timerStash_.add(
      1000, [this] { tick(); }, 0);

  eng::Image& icon = engine.display.newImage(hud, "img/clock.png", kClockIconW, kClockIconH);
  icon.setPosition(kClockTextLeft - 4 - kClockIconW / 2, kClockTextTop + text.height() / 2);
  clockIcon = icon;
}

void DisplayInfo::tick() {
  ++seconds;
  // The clock's level may be gone while its tick still runs (until the stash is cancelled).
  const std::string shown = std::to_string(seconds);
  if (eng::Text* text = clockText.get()) text->setText(shown);
  for (eng::Ref<eng::Text>& edge : clockOutline) {
    if (eng::Text* t = edge.get()) t->setText(shown);
  }
}

eng::DisplayObject& DisplayInfo::pause(const std::string& returnScene) {
  returnScene_ = returnScene;
  leaveQuestion_.reset();
  eng::Engine& engine = engine_;
  eng::Display& d = engine.display;
  eng::Group& hud = engine.stage.overlay();

  eng::Image& button = d.newImage(hud, "img/pause.png", kPauseSize, kPauseSize);
  button.setPosition(kPauseX, kPauseY);
  button.myName = "pause";
  pauseButton = button;

  eng::Group& layer = d.newGroup(hud);
  layer.setVisible(false);
  overlay = layer;

  // The dim layer and the panel have no touch listener, so touches pass them to the level.
  // Past the content on every side, over what a screen of another shape shows in its bars.
  eng::Rect& dim = d.newRect(layer, -config::kContentWidth, -config::kContentHeight,
                             3 * config::kContentWidth, 3 * config::kContentHeight);
  dim.paint.fill = {0, 0, 0, 140};
  eng::Rect& panel = d.newRect(layer, 0, 0, kPanelWidth, config::kContentHeight);
  panel.paint.fill = {24, 28, 44, 255};

  auto icon = [&](const char* file, float x, float y, eng::Ref<eng::Image>& field) {
    eng::Image& img = d.newImage(layer, file, kIconW, kIconH);
    img.setPosition(x, y);
    field = img;
    return &img;
  };
  // The column starts below the pause button, so a second tap on pause lands on no icon.
  const float midY = config::kContentHeight / 2;
  const float column = kPanelWidth / 2;
  eng::Image* resume = icon("img/icon_back.png", kPanelWidth, midY, resumeIcon);
  eng::Image* menu = icon("img/menu.png", column, kReturnY + kIconGap, menuIcon);
  eng::Image* ret = icon("img/icon_return.png", column, kReturnY, returnIcon);
  eng::Image* social = icon("img/icon_facebook.png", column, midY + kIconGap, socialIcon);
  eng::Image* video = icon("img/icon_youtube.png", column, config::kContentHeight - 30, videoIcon);
  eng::Image* gear = icon("img/icon_settings.png", column, midY + 2 * kIconGap, settingsIcon);

  button.setTouchListener([this, &button](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) {
      timerStash_.pauseAll();
      sound_.pauseTheme();
    } else if (e.phase == eng::TouchPhase::Ended && over(button, e)) {
      // A touch that slid off the button paused the timers but shows nothing.
      showOverlay();
    }
    return true;
  });
  resume->setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Began) resumeRun();
    hideOverlay();
    return true;
  });
  // Leaving the level from here stops its saw loop, as every other way out does.
  ret->setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      sound_.clickDefault();
      sound_.stopGear();
      flow_.gotoScene(returnScene_, params_);
    }
    return true;
  });
  menu->setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      sound_.clickDefault();
      sound_.stopGear();
      flow_.gotoScene("mainMenu", params_);
    }
    return true;
  });
  social->setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      sound_.clickDefault();
      engine_.platform.openURL(config::kSocialPageUrl);
    }
    return true;
  });
  video->setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      sound_.clickDefault();
      engine_.platform.openURL(config::kVideoUrl);
    }
    return true;
  });

  // The settings open over the overlay; the level stays frozen under both.
  gear->setTouchListener([this](const eng::TouchEvent& e) {
    if (e.phase == eng::TouchPhase::Ended) {
      sound_.clickDefault();
      settingsMenu_.open(engine_.stage.overlay(), [this] {
        // Back on the overlay, with the focus on the cog.
        if (eng::Image* cog = settingsIcon.get())
          engine_.stage.modalFocus = eng::Ref<eng::DisplayObject>(*cog);
      });
    }
    return true;
  });

  // The back key opens the overlay and closes it again; losing the window only opens it.
  // Each press acts once: its release is taken but does nothing.
  engine.events.addKey([this](const eng::KeyEvent& e) {
    const bool back = e.keyName == kBackKey;
    if (!back && e.keyName != kPauseKey) return false;
    if (e.phase != eng::KeyPhase::Down) return true;
    if (!overlayShown() && back && leaveQuestion_) {
      askToLeave();
    } else if (!overlayShown()) {
      timerStash_.pauseAll();
      sound_.showHide();
      showOverlay();
    } else if (back) {
      resumeRun();
      hideOverlay();
    }
    return true;
  });
  return button;
}

void DisplayInfo::resumeRun() {
  timerStash_.resumeAll();
  sound_.resumeTheme();
}

bool DisplayInfo::overlayShown() const {
  eng::Group* layer = overlay.get();
  return layer && layer->isVisible();
}

void DisplayInfo::showOverlay() {
  eng::Group* layer = overlay.get();
  if (!layer) return;
  layer->setVisible(true);
  // Above everything the level added to its overlay after the pause was built.
  if (eng::Group* parent = layer->parent()) parent->toFront(*layer);
  // A pause that pauses: the level stands still under the overlay, which alone takes touches
  // and keys (the arrows move the focus among its icons, from the resume icon on).
  eng::Engine& engine = engine_;
  engine.scenes.freeze(true);
  sound_.pauseGear();
  if (!engine.stage.modal.get()) {
    engine.stage.modal = eng::Ref<eng::DisplayObject>(*layer);
    if (eng::Image* icon = resumeIcon.get())
      engine.stage.modalFocus = eng::Ref<eng::DisplayObject>(*icon);
  }
}

void DisplayInfo::hideOverlay() {
  eng::Group* layer = overlay.get();
  if (!layer) return;
  layer->setVisible(false);
  eng::Engine& engine = engine_;
  engine.scenes.freeze(false);
  sound_.resumeGear();
  if (engine.stage.modal.get() == layer) {
    engine.stage.modal.reset();
    engine.stage.modalFocus.reset();
  }
}

void DisplayInfo::askBeforeLeaving(std::string title, std::string question,
                                   std::function<void()> leave) {
  leaveQuestion_ = LeaveQuestion{std::move(title), std::move(question), std::move(leave)};
}

void DisplayInfo::askToLeave() {
  if (engine_.alert.isShown() || !leaveQuestion_) return;
  timerStash_.pauseAll();
  sound_.showHide();
  showOverlay();
  std::function<void()> leave = leaveQuestion_->leave;
  engine_.alert.show(leaveQuestion_->title, leaveQuestion_->question, {"Leave", "Stay"},
                     [this, leave](int index) {
                       if (index == 0) {
                         sound_.stopGear();
                         leave();
                         return;
                       }
                       resumeRun();
                       hideOverlay();
                     });
}

void DisplayInfo::showAds(float y) {
  engine_.banner.init(config::kAdProvider, config::kAdUnitId, [](const std::string&) {});
  engine_.banner.show("banner", y);
}

}  // namespace lumidor
