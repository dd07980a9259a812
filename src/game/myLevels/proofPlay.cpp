#include "game/myLevels/proofPlay.h"

#include <stdlib.h>

#include <cstdint>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/App.h"
#include "engine/scene/SceneManager.h"
#include "engine/system/SafeFile.h"
#include "game/Game.h"
#include "game/SceneRecord.h"
#include "game/desktop/runs/Runs.h"
#include "game/scenes.h"

namespace lumidor {

namespace fs = std::filesystem;

namespace {

constexpr const char* kWinFace = "happy.png";  // what the result screen shows for a win

/// A folder made for one check and removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "lumidor-proof-XXXXXX").string();
    if (!ec && ::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

}  // namespace

bool runWinsLevel(const LevelPlan& plan, const LevelPlace& place, const RunFile& run,
                  const std::string& runText, const fs::path& assetDir, std::string& why) {
  if (!run.info.win) {
    why = "the run does not end in a win";
    return false;
  }
  ScratchFolder scratch;
  if (scratch.path().empty()) {
    why = "no folder to play it in";
    return false;
  }
  const std::string best = Runs::bestName(place.sceneName);
  if (best.empty() || run.info.scene != place.sceneName) {
    why = "the run is of another level";
    return false;
  }
  // The run is put where the player's best run of the level would be, and watched.
  std::error_code ec;
  fs::create_directory(scratch.path() / Runs::kFolder, ec);
  if (!eng::files::writeAtomic(scratch.path() / Runs::kFolder, best, runText, why)) return false;

  eng::EngineOptions o;
  o.headless = true;
  o.silentAudio = true;
  o.quiet = true;
  o.dataDir = scratch.path();
  o.assetDir = assetDir;
  o.seed = run.info.seed;
  const std::uint64_t limit = run.info.frames + Runs::kWatchGraceFrames + 30;
  bool won = false;
  {
    eng::Engine engine(std::move(o));
    Game game(engine);
    registerScenes(game);
    game.registerScene(place.sceneName,
                       [&plan, &place](Game& g) { return makeFileLevel(g, plan, place); });
    if (!game.runs.watch(place.sceneName)) {
      why = "the run cannot be played";
      return false;
    }
    engine.scenes.applyPendingChange();
    // The watch ends on the result screen once the run is over: a win, or given up past its
    // end.
    for (std::uint64_t f = 0; f < limit && engine.scenes.currentName() == place.sceneName; ++f)
      engine.runFrame();
    const std::shared_ptr<SceneRecord> result = game.receivedRecord();
    won = engine.scenes.currentName() == "reloadScene" && result &&
          result->status.value_or("") == kWinFace;
  }
  if (won) return true;
  why = "the run no longer reaches the goal";
  return false;
}

}  // namespace lumidor
