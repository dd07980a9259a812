/*
 * Asks the file system whether a run's inputs can be read and its outputs written, without
 * creating or changing a file. Both checks stop at the first problem and return its exit status
 * with a finished line for stderr, while an empty result lets the start go on. The output check
 * puts each path through the same test of file and folder permissions.
 */
#include "startChecks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/input/Replay.h"
#include "engine/system/SafeFile.h"
#include "game/scenes.h"

namespace lumidor {

namespace fs = std::filesystem;

std::optional<std::string> unwritable(const fs::path& file, bool makesFolders) {
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return "it is a folder";
    if (::access(file.c_str(), W_OK) != 0) return std::strerror(errno);
    return std::nullopt;
  }
  // A new file: its folder must be there (or be makeable) and take files.
  fs::path folder = file.parent_path();
  // A bare name such as run.jsonl has an empty parent, which stat would reject, so the current
  // folder stands in.
  if (folder.empty()) folder = ".";
  // Climbs to the nearest folder that exists: for /tmp/a/b/1.png with only /tmp there, it ends at
  // /tmp. The root is its own parent, hence the last test.
  while (makesFolders && ::stat(folder.c_str(), &st) != 0 && errno == ENOENT &&
         folder.has_parent_path() && folder.parent_path() != folder)
    folder = folder.parent_path();
  if (::stat(folder.c_str(), &st) != 0) return "no folder " + folder.string();
  if (!S_ISDIR(st.st_mode)) return folder.string() + " is not a folder";
  // Adding an entry to a folder takes search permission as well as write permission.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return std::nullopt;
}

std::optional<StartRefusal> checkInputs(const eng::EngineOptions& options,
                                        const std::string& firstScene) {
  if (options.replay) {
    std::vector<eng::ReplayStep> steps;
    std::string error;
    // The steps are dropped here; only whether the file loads matters.
    if (!eng::loadReplayFile(*options.replay, steps, error)) return StartRefusal{2, error};
  }
  std::string why;
  if (!firstScene.empty() && !isSceneName(firstScene, options.assetDir, why)) {
    return StartRefusal{2, "lumidor: unknown scene " + eng::files::quoted(firstScene) +
                               (why.empty() ? "" : " (" + why + ")")};
  }
  return std::nullopt;
}

std::optional<StartRefusal> checkOutputs(const eng::EngineOptions& options) {
  if (options.trace) {
    if (auto why = unwritable(*options.trace, false))
      return StartRefusal{1, "trace: cannot write " + options.trace->string() + ": " + *why};
  }
  for (const eng::Screenshot& shot : options.screenshots) {
    // With --frames 90, frame 90 passes and 91 is refused.
    if (options.frames && shot.frame > *options.frames) {
      return StartRefusal{1, "screenshot: frame " + std::to_string(shot.frame) +
                                 " comes after the last one (--frames " +
                                 std::to_string(*options.frames) + "): " + shot.file.string() +
                                 " would never be written"};
    }
    if (auto why = unwritable(shot.file, true))
      return StartRefusal{1, "screenshot: cannot write " + shot.file.string() + ": " + *why};
  }
  if (options.record) {
    if (auto why = unwritable(*options.record, false)) {
      return StartRefusal{2, "lumidor: cannot write the recording " +
                                 eng::files::quoted(options.record->string(), 200) + " (" + *why +
                                 ")"};
    }
  }
  return std::nullopt;
}

}  // namespace lumidor
