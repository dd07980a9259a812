// Plays a level's winning replay headless, as `lumidor --scene NAME --replay FILE` does, and
// counts the heap allocations (at malloc, every thread) of each frame from the level's first
// to the one that leaves it: a level loads its sounds and reserves its stores while it is
// built, so none of them may allocate. Prints the frames that did; exit status 1 when any did.
//   lumidor_level_allocs REPLAY [DATA_FOLDER]
// LUMIDOR_TABLE_ALLOC_STACKS=N prints who made the first N of them (of frame F alone with
// LUMIDOR_TABLE_ALLOC_FRAME=F).

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MallocCount.h"
#include "engine/App.h"
#include "engine/scene/SceneManager.h"
#include "game/Game.h"

namespace {

namespace fs = std::filesystem;

/// The "# scene: NAME" line of a replay's header, or "".
std::string replayScene(const fs::path& replay) {
  std::ifstream in(replay);
  const std::string key = "# scene: ";
  for (std::string line; std::getline(in, line) && !line.empty() && line[0] == '#';) {
    if (line.rfind(key, 0) == 0)
      return line.substr(key.size(), line.find(' ', key.size()) - key.size());
  }
  return "";
}

// Far past any winning replay's end: a level not left by then is reported.
constexpr std::uint64_t kMaxFrames = 30 * 60 * 10;

struct FrameAllocs {
  std::uint64_t frame, mallocs;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: lumidor_level_allocs REPLAY [DATA_FOLDER]\n");
    return 2;
  }
  const fs::path replay = argv[1];
  const std::string scene = replayScene(replay);
  if (scene.empty()) {
    std::fprintf(stderr, "%s: no '# scene:' line\n", replay.string().c_str());
    return 2;
  }
  const fs::path dir = fs::temp_directory_path() / ("lumidor-allocs-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  if (argc == 3) fs::copy(argv[2], dir, fs::copy_options::recursive);

  eng::EngineOptions o;
  o.headless = true;
  o.silentAudio = true;
  o.dataDir = dir;
  o.seed = 1;
  o.replay = replay;
  std::vector<FrameAllocs> found;
  std::uint64_t frames = 0;
  bool left = false;
  {
    eng::Engine engine(o);
    lumidor::Game game(engine);
    lumidor::boot(game, scene);  // builds the level
    if (engine.scenes.currentName() != scene) {
      std::fprintf(stderr, "%s: not entered\n", scene.c_str());
      return 2;
    }
    found.reserve(kMaxFrames);
    const std::uint64_t epoch = engine.scenes.epoch();
    const char* stacks = std::getenv("LUMIDOR_TABLE_ALLOC_STACKS");
    const char* only = std::getenv("LUMIDOR_TABLE_ALLOC_FRAME");
    const std::uint64_t stackFrame = only ? std::strtoull(only, nullptr, 10) : 0;
    if (stacks && !only) table::armAllocStacks(std::atoi(stacks));
    while (engine.frame() < kMaxFrames) {
      if (stacks && only) {
        if (engine.frame() + 1 == stackFrame) table::armAllocStacks(std::atoi(stacks));
        if (engine.frame() == stackFrame) table::disarmAllocStacks();
      }
      const std::uint64_t m0 = table::mallocCalls();
      engine.runFrame();
      const std::uint64_t made = table::mallocCalls() - m0;
      // The frame that enters the next scene builds it: the level's frames end before it.
      if (engine.scenes.epoch() != epoch) {
        left = true;
        break;
      }
      ++frames;
      if (made > 0) found.push_back({engine.frame(), made});
    }
    table::disarmAllocStacks();
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  for (const FrameAllocs& f : found) {
    std::printf("%s frame %llu: %llu mallocs\n", scene.c_str(),
                static_cast<unsigned long long>(f.frame),
                static_cast<unsigned long long>(f.mallocs));
  }
  std::printf("%s: %zu of %llu frames allocated%s\n", scene.c_str(), found.size(),
              static_cast<unsigned long long>(frames), left ? "" : " (never left the level)");
  return found.empty() && left ? 0 : 1;
}
