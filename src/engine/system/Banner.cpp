/*
 * Draws a tappable strip in the system layer and traces the requests made for it. What the game
 * asked for (requested_, y_) is kept apart from whether drawing is allowed (enabled_), and the
 * strip stands only when both agree: show and setEnabled lead to draw, hide and disabling lead to
 * removeStrip. A tap on the strip's background goes through tapped to the listener and then to the
 * platform.
 */
#include "engine/system/Banner.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/system/Platform.h"
#include "engine/system/Widgets.h"

namespace eng {

Banner::Banner(Display& display, Group& system, Platform& platform, Trace& trace)
    : display_(display), system_(system), platform_(platform), trace_(trace) {}

void Banner::init(const std::string& provider, const std::string& appId,
                  std::function<void(const std::string&)> listener) {
  initialised_ = true;
  listener_ = std::move(listener);
  trace_.event("banner", {{"op", "init"}, {"provider", provider}, {"appId", appId}});
}

// False while the banner is disabled, even if a show still stands.
bool Banner::isShown() const { return static_cast<bool>(strip_); }

void Banner::show(const std::string& kind, float y) {
  y_ = y;
  requested_ = true;
  trace_.event("banner", {{"op", "show"}, {"kind", kind}, {"y", y}});
  if (enabled_) draw();  // else asked for and traced, but nothing covers the screen
}

void Banner::setEnabled(bool enabled) {
  enabled_ = enabled;
  if (!enabled) {
    // requested_ and y_ stay as they are, so enabling again draws the strip where it was last
    // asked for.
    removeStrip();
  } else if (requested_) {
    draw();
  }
}

void Banner::draw() {
  const float top = std::clamp(y_, 0.0f, widgets::kContentH - kHeight);
  // A standing strip is only moved; title_ is read when a strip is built, so a new title shows
  // from the next build on.
  if (Group* strip = strip_.get()) {
    strip->setPosition(0, top);
    return;
  }
  // Built in local coordinates with its top-left at the group's origin; the group moves it.
  Group& strip = display_.newGroup(system_);
  system_.toBack(strip);  // under the alert and the leaderboard screen
  strip_ = Ref<Group>(strip);
  const float left = (widgets::kContentW - kWidth) / 2;
  RoundedRect& bg = display_.newRoundedRect(strip, left, 0, kWidth, kHeight, 6);
  bg.paint.fill = Color{44, 52, 104, 255};
  bg.paint.gradientBottom = Color{22, 26, 58, 255};
  bg.paint.stroke = Color{255, 206, 84, 255};
  bg.paint.strokeWidth = 1.5f;
  bg.setTouchListener(widgets::tapListener(bg, [this] { tapped(); }));
  // A 14-point square, centred in the height: its top is 50 / 2 - 7 = 18. The title sits 12 points
  // right of centre to make room for it.
  Rect& hero = display_.newRect(strip, left + 16, kHeight / 2 - 7, 14, 14);
  hero.paint.fill = Color{255, 206, 84, 255};
  widgets::centredText(display_, strip, title_, widgets::kContentW / 2 + 12, kHeight / 2, 16, true,
                       Color{255, 255, 255, 255});
  strip.setPosition(0, top);
}

void Banner::removeStrip() {
  if (Group* strip = strip_.get()) strip->removeSelf();
  strip_.reset();
}

void Banner::hide() {
  requested_ = false;
  trace_.event("banner", {{"op", "hide"}});
  removeStrip();
}

void Banner::tapped() {
  trace_.event("banner", {{"op", "tap"}, {"url", url_}});
  // The listener hears of the tap before the page opens, and also when no page is set.
  if (listener_) listener_("clicked");
  if (!url_.empty()) platform_.openURL(url_);
}

}  // namespace eng
