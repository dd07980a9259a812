/*
 * Turns level numbers into scene names, file paths and map places, and registers a scene for each
 * level file that loads. registerWorld2 reads the files up front and moves each plan into its
 * scene's factory. The place is worked out only when that factory runs.
 */
#include "game/levelFiles/world2.h"

#include <charconv>
#include <optional>
#include <system_error>
#include <utility>

#include "game/Game.h"
#include "game/levelFiles/levelFile.h"

namespace lumidor {

namespace fs = std::filesystem;

std::string world2Scene(int n) { return kWorld2Prefix + std::to_string(n); }

int world2Level(std::string_view scene) {
  const std::string_view prefix = kWorld2Prefix;
  if (!scene.starts_with(prefix)) return 0;
  const std::string_view digits = scene.substr(prefix.size());
  int n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // Each scene keeps one spelling: "3x" stops short of the end, "03" has a leading zero, and an
  // empty tail sets ec.
  if (ec != std::errc() || end != digits.data() + digits.size() || digits.starts_with('0'))
    return 0;
  return n >= 1 && n <= kWorld2Levels ? n : 0;
}

fs::path world2Folder(const fs::path& assetDir) { return assetDir / "levels" / "world2"; }

fs::path world2File(const fs::path& folder, int n) {
  return folder / ("fase" + std::to_string(n) + ".json");
}

LevelPlace world2Place(int n) {
  LevelPlace place;
  place.sceneName = world2Scene(n);
  // Level 15 leads to "mundo02.fase16", which world2Level answers with 0.
  place.nextPhase = n < kWorld2Levels ? world2Scene(n + 1) : kWorld2EndScene;
  place.points = 150 + 10 * n;
  // The last level has no button after it: the end screen is reached by its Next alone.
  if (n < kWorld2Levels) place.progressCell = LevelSettings::Cell{2, n + 1};
  place.mapScene = kWorld2MapScene;
  return place;
}

int registerWorld2(Game& game, const fs::path& folder) {
  const fs::path assetDir = game.engine.options.assetDir;
  int registered = 0;
  for (int n = 1; n <= kWorld2Levels; ++n) {
    const fs::path file = world2File(folder, n);
    // Levels are made out of order: a missing file is one not made yet, wherever it falls.
    std::error_code ec;
    // With ec passed, a failed lookup does not throw and counts as missing.
    if (!fs::exists(file, ec)) continue;
    std::string line;
    std::optional<LevelPlan> plan = loadLevelFile(file, assetDir, line);
    if (!plan) {
      game.log(line);
      game.refusedLevels[world2Scene(n)] = line;
      continue;
    }
    // Clears a refusal left by an earlier run, now that the file loads.
    game.refusedLevels.erase(world2Scene(n));
    game.registerScene(world2Scene(n), [plan = std::move(*plan), n](Game& g) {
      return makeFileLevel(g, plan, world2Place(n));
    });
    ++registered;
  }
  return registered;
}

}  // namespace lumidor
