#include "game/desktop/timeAttack/TimerPlate.h"

#include "engine/display/Display.h"
#include "game/desktop/timeAttack/frameTime.h"

namespace lumidor {

namespace {
constexpr eng::Color kBacking{20, 28, 48, 215};  // the run clock's
}  // namespace

TimerPlate::TimerPlate(eng::Display& display, eng::Group& hud, std::uint64_t base) : base_(base) {
  eng::RoundedRect& plate = display.newRoundedRect(hud, kRight - kW, kTop, kW, kH, 6);
  plate.paint.fill = kBacking;
  plate.myName = "timerPlate";
  eng::Text& text = display.newText(hud, frameTime(base), 0, kTop + 5, kTextSize, true);
  text.setX(kRight - kW / 2);
  text.myName = "timer";
  text_ = text;
  frames_ = base;
}

void TimerPlate::show(std::uint64_t levelFrames) {
  frames_ = base_ + levelFrames;
  if (eng::Text* t = text_.get()) t->setText(frameTime(frames_));
}

}  // namespace lumidor
