#pragma once

// A level plan written back as a level file ("version": 1, docs/levels.md): what the loader
// reads from it is the same plan. Fields at their defaults are left out, as a hand would.

#include <string>

#include "game/levelFiles/levelFile.h"

namespace lumidor {

/// The file's text for `plan`: one piece a line, so that a saved level reads and diffs well.
std::string writeLevelFile(const LevelPlan& plan);

}  // namespace lumidor
