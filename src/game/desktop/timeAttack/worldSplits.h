#pragma once

#include "game/desktop/timeAttack/WorldRun.h"

namespace eng {
class Display;
class Group;
}  // namespace eng

namespace lumidor {

/// The splits of a finished whole-world run on a panel: each level's time, the run's time at
/// that split and how far ahead (green) or behind (red) of the best run it stood there (a
/// level done faster than ever in gold), then the total, the best it raced and the sum of best
/// segments. Texts are named "split.SCENE", "worldTime", "sumOfBest" for those who look.
void showWorldSplits(eng::Display& display, eng::Group& group, const WorldRun::Result& result);

}  // namespace lumidor
