#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestBindings.h"
#include "engine/App.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"

namespace eng {

/// Options for a test engine: headless, silent audio, the given documents folder, seed 1, the
/// trace and the sound log kept in memory.
inline EngineOptions headlessOptions(const std::filesystem::path& dataDir) {
  EngineOptions o;
  o.headless = true;
  o.silentAudio = true;
  o.dataDir = dataDir;
  o.seed = 1;
  o.keepEvents = true;  // the tests read the trace and the sound log in memory
  return o;
}

}  // namespace eng

namespace eng::test {

/// An engine-only fixture: a temp documents folder and a headless engine using it, built in that
/// order (and so torn down engine first). Build a lumidor::Game on `engine` in the test when the
/// game is needed.
struct HeadlessEngine {
  HeadlessEngine() : engine(std::make_unique<eng::Engine>(headlessOptions(dir.path()))) {
    engine->input.setBindings(testBindings());
  }
  /// `tweak` adjusts the options (a replay, a trace file...) before the engine is built.
  template <class Tweak>
  explicit HeadlessEngine(Tweak tweak) {
    EngineOptions o = headlessOptions(dir.path());
    tweak(o);
    engine = std::make_unique<eng::Engine>(std::move(o));
    engine->input.setBindings(testBindings());
  }
  TempDir dir;
  std::unique_ptr<eng::Engine> engine;
};

/// Whole text of a file ("" when it cannot be read).
inline std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// The sound log's calls of one op ("play", "stop", "volume", ...).
inline std::vector<eng::AudioCall> soundCalls(const eng::Audio& audio, const std::string& op) {
  std::vector<eng::AudioCall> out;
  for (const auto& c : audio.log()) {
    if (c.op == op) out.push_back(c);
  }
  return out;
}

}  // namespace eng::test
