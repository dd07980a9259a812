#include "game/desktop/timeAttack/TimerPlate.h"

#include <array>
#include <cstdio>

#include "engine/display/Display.h"
#include "game/desktop/timeAttack/frameTime.h"

namespace lumidor {

namespace {
constexpr eng::Color kBacking{20, 28, 48, 215};  // the run clock's
constexpr eng::Color kAhead{67, 199, 67, 255};   // the result screen's
constexpr eng::Color kBehind{235, 64, 52, 255};
constexpr float kSplitSize = 11;

// Two figures with a leading zero; short enough to need no allocation.
std::string twoFigures(std::uint64_t n) {
  char text[4];
  std::snprintf(text, sizeof text, "%02u", static_cast<unsigned>(n % 100));
  return text;
}
}  // namespace

TimerPlate::TimerPlate(eng::Display& display, eng::Group& hud, std::uint64_t base) : base_(base) {
  eng::RoundedRect& plate = display.newRoundedRect(hud, kRight - kW, kTop, kW, kH, 6);
  plate.paint.fill = kBacking;
  plate.myName = "timerPlate";
  // Figures and marks are texts of their own: a text of digits alone is laid out from the
  // digits' widths, so the timer shapes no text as it runs (no allocation in a frame).
  const std::array<const char*, 5> samples{"0", ":", "00", ".", "00"};
  std::array<eng::Text*, 5> parts{};
  float width = 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i] = &display.newText(hud, samples[i], 0, kTop + 5, kTextSize, true);
    width += parts[i]->width();
  }
  float left = kRight - kW / 2 - width / 2;
  for (eng::Text* part : parts) {
    part->setX(left + part->width() / 2);
    left += part->width();
  }
  minutes_ = *parts[0];
  seconds_ = *parts[2];
  hundredths_ = *parts[4];
  show(0);
}

void TimerPlate::show(std::uint64_t levelFrames) {
  frames_ = base_ + levelFrames;
  const std::uint64_t hundredths = frames_ * 100 / kFramesPerSecond;
  if (eng::Text* t = minutes_.get()) t->setText(std::to_string(hundredths / 6000));
  if (eng::Text* t = seconds_.get()) t->setText(twoFigures(hundredths / 100 % 60));
  if (eng::Text* t = hundredths_.get()) t->setText(twoFigures(hundredths % 100));
}

void TimerPlate::showSplit(eng::Display& display, eng::Group& hud, std::int64_t delta) {
  const std::uint64_t size = static_cast<std::uint64_t>(delta < 0 ? -delta : delta);
  const std::string text = delta < 0 ? frameDifference(0, size) : frameDifference(size, 0);
  // On a plate of its own: green and red read over no level's sky.
  eng::RoundedRect& plate = display.newRoundedRect(hud, kRight - kW, kTop + kH + 2, kW, 16, 5);
  plate.paint.fill = kBacking;
  eng::Text& t = display.newText(hud, text, 0, kTop + kH + 3, kSplitSize, true);
  t.setX(kRight - kW / 2);
  t.color = delta <= 0 ? kAhead : kBehind;
  t.myName = "split";
  split_ = t;
}

std::string TimerPlate::text() const {
  std::string shown;
  for (const auto* part : {&minutes_, &seconds_, &hundredths_}) {
    if (!shown.empty()) shown += part == &seconds_ ? ":" : ".";
    if (const eng::Text* t = part->get()) shown += t->text();
  }
  return shown;
}

}  // namespace lumidor
