/*
 * Turns frame counts into readable times with whole-number arithmetic, rounding down.
 */
#include "game/desktop/timeAttack/frameTime.h"

#include <cstdio>

namespace lumidor {

std::string frameTime(std::uint64_t frames) {
  // 2000 frames give 6666 hundredths, shown as "1:06.66"; multiplying before dividing keeps the
  // fraction.
  const std::uint64_t hundredths = frames * 100 / kFramesPerSecond;
  const std::uint64_t minutes = hundredths / 6000;
  const unsigned seconds = static_cast<unsigned>(hundredths / 100 % 60);
  const unsigned cents = static_cast<unsigned>(hundredths % 100);
  char text[32];
  std::snprintf(text, sizeof text, "%llu:%02u.%02u", static_cast<unsigned long long>(minutes),
                seconds, cents);
  return text;
}

std::string frameDifference(std::uint64_t frames, std::uint64_t reference) {
  if (frames == reference) return frameTime(0);
  // The smaller is taken from the larger, since an unsigned difference below zero would wrap.
  return (frames > reference ? "+" : "-") +
         frameTime(frames > reference ? frames - reference : reference - frames);
}

}  // namespace lumidor
