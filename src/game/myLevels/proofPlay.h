#pragma once

// Whether a kept run still wins a level: it is played, as a watched best run is, in an engine
// of its own with no window, no sound and a folder of its own, so nothing of the game at work
// is touched.

#include <filesystem>
#include <string>

#include "game/desktop/runs/runFile.h"
#include "game/levelFiles/fileLevel.h"
#include "game/levelFiles/levelFile.h"

namespace lumidor {

/// True when `run` (whose scene is `place.sceneName`) reaches the goal of `plan`; otherwise
/// false with what went wrong in `why`.
bool runWinsLevel(const LevelPlan& plan, const LevelPlace& place, const RunFile& run,
                  const std::string& runText, const std::filesystem::path& assetDir,
                  std::string& why);

}  // namespace lumidor
