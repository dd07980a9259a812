#pragma once

#include <cstdint>
#include <string>

namespace lumidor {

/// The game runs 30 frames a second; a time of play is a count of frames.
inline constexpr std::uint64_t kFramesPerSecond = 30;

/// A time of play as "m:ss.cc" (minutes grow past 59). Hundredths come from the frame count,
/// so they step by 3 or 4. Fits the small-string buffer: no allocation.
std::string frameTime(std::uint64_t frames);
/// The difference of two times, "+0:01.33" when `frames` is behind `reference`, "-0:00.50"
/// when ahead, "0:00.00" when level.
std::string frameDifference(std::uint64_t frames, std::uint64_t reference);

}  // namespace lumidor
