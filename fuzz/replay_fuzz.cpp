// The replay parser on any text: it never crashes, what it accepts stays within an hour of
// frames in frame order, and what it refuses is one short printable line. The same text read as
// a kept run (header fields and ghost lines besides the replay) holds to the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/Replay.h"
#include "game/desktop/runs/runFile.h"

namespace {

void checkRun(const std::string& text) {
  lumidor::RunFile run;
  std::string error;
  if (!lumidor::parseRun(text, run, error)) {
    if (!run.steps.empty() || !run.ghost.empty() || error.empty() || error.size() > 300)
      std::abort();
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
        std::abort();
    }
    return;
  }
  if (run.info.scene.empty() || run.info.version.empty()) std::abort();
  if (run.ghost.size() > lumidor::kMaxGhostFrames) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  checkRun(text);
  std::istringstream in(text);
  std::vector<eng::ReplayStep> steps;
  std::string error;
  if (!eng::parseReplay(in, steps, error)) {
    if (!steps.empty() || error.rfind("replay:", 0) != 0 || error.size() > 300) std::abort();
    for (const char c : error) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f)
        std::abort();
    }
    return 0;
  }
  std::uint64_t last = 0;
  for (const eng::ReplayStep& s : steps) {
    // A tap's end is the frame after its start.
    if (s.frame < 1 || s.frame > eng::kMaxReplayFrame + 1 || s.frame < last) std::abort();
    last = s.frame;
  }
  return 0;
}
