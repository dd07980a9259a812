// The sounds the game ships, decoded the way the game plays them (SDL_mixer, 44100 Hz, 16-bit
// stereo): each one the sources load exists and decodes, has a length that fits its use, peaks
// below full scale, and the loops run from their end into their start without a click.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "AssetNames.h"

namespace lumidor::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kFullScale = 32767;

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

/// A decoded sound: interleaved 16-bit stereo frames.
struct Pcm {
  const std::int16_t* samples = nullptr;
  size_t frames = 0;
  double seconds() const { return static_cast<double>(frames) / kRate; }
  int at(size_t frame, int channel) const { return samples[frame * kChannels + channel]; }
};

/// Opens the mixer exactly at the format the samples are read in. Tries the audio driver the
/// environment names first, then the dummy one; skips only when no device opens at all.
class GameSounds : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!open()) {
      const char* driver = std::getenv("SDL_AUDIODRIVER");
      if (driver && std::string(driver) == "dummy") GTEST_SKIP() << failure_;
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!open()) GTEST_SKIP() << "no audio device could open, sounds not decoded: " << failure_;
    }
  }
  void TearDown() override { close(); }

  Chunk load(const std::string& name) {
    return Chunk(Mix_LoadWAV((assetDir() / name).string().c_str()));
  }
  static Pcm pcm(const Mix_Chunk& chunk) {
    return {reinterpret_cast<const std::int16_t*>(chunk.abuf),
            chunk.alen / (sizeof(std::int16_t) * kChannels)};
  }

 private:
  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      failure_ = SDL_GetError();
      return false;
    }
    subsystem_ = true;
    mixInit_ = Mix_Init(MIX_INIT_OGG) != 0;
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, kChannels, 1024, nullptr, 0) != 0) {
      failure_ = Mix_GetError();
      close();
      return false;
    }
    mixer_ = true;
    return true;
  }
  void close() {
    if (mixer_) Mix_CloseAudio();
    if (mixInit_) Mix_Quit();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixer_ = mixInit_ = subsystem_ = false;
  }
  bool subsystem_ = false, mixInit_ = false, mixer_ = false;
  std::string failure_;
};

/// What each sound is for, and so how long it may be. Loops carry their exact length: the
/// themes are whole bars on a beat grid, the saw fits all its partials into one second.
struct SoundRule {
  const char* name;
  double minSeconds, maxSeconds;
  bool loops;          ///< played forever: its end runs into its start
  bool endsInSilence;  ///< starts and ends at (near) zero
};
constexpr double kExact = 0.001;
const SoundRule kRules[] = {
    {"sounds/arg.ogg", 0.2, 1.5, false, false},            // crush cry
    {"sounds/fish.ogg", 0.2, 1.5, false, false},           // leaping fish
    {"sounds/gameover.ogg", 1.0, 5.0, false, false},       // result screen after a loss
    {"sounds/getKey.ogg", 0.1, 1.5, false, false},         // key taken (also the splash)
    {"sounds/jump.ogg", 0.05, 0.5, false, false},          // every jump: short
    {"sounds/menuShowHide.ogg", 0.02, 0.3, false, false},  // every click: shorter
    {"sounds/openGrad.ogg", 1.75, 2.25, false, false},     // the gate rises for 2 s
    {"sounds/saw.ogg", 1 - kExact, 1 + kExact, true, false},
    {"sounds/theme.ogg", 24 - kExact, 24 + kExact, true, true},          // 12 bars at 120 bpm
    {"sounds/themeMenu.ogg", 28.8 - kExact, 28.8 + kExact, true, true},  // 12 bars at 100 bpm
    {"sounds/victory.ogg", 1.0, 3.0, false, false},  // result screen after a win
};

const SoundRule* ruleFor(const std::string& name) {
  for (const SoundRule& r : kRules) {
    if (name == r.name) return &r;
  }
  return nullptr;
}

TEST_F(GameSounds, EverySoundTheGameLoadsExistsDecodesAndHasItsRules) {
  const GameNames names = scanGameSources();
  ASSERT_FALSE(names.sounds.empty());
  for (const auto& [name, where] : names.sounds) {
    const fs::path file = assetDir() / name;
    if (!fs::is_regular_file(file)) {
      ADD_FAILURE() << name << " (loaded in " << where << "): no file " << file;
      continue;
    }
    const Chunk chunk = load(name);
    EXPECT_TRUE(chunk) << name << " (loaded in " << where
                       << "): does not decode: " << Mix_GetError();
    EXPECT_TRUE(ruleFor(name)) << name << " (loaded in " << where << "): no rule below";
  }
  // Shipped but loaded by nobody: reported (and it still has to pass the checks below).
  for (const auto& e : fs::directory_iterator(assetDir() / "sounds")) {
    const std::string name = "sounds/" + e.path().filename().string();
    if (!names.sounds.count(name)) std::cout << "note: " << name << " is loaded by no source\n";
  }
}

TEST_F(GameSounds, LengthFitsItsUseAndThePeakStaysBelowFullScale) {
  constexpr double kMaxPeak = 0.891;  // -1 dBFS: room for the decoder's overshoot
  constexpr double kMinPeak = 0.1;    // -20 dBFS: a sound that plays is heard
  for (const SoundRule& rule : kRules) {
    const Chunk chunk = load(rule.name);
    if (!chunk) {
      ADD_FAILURE() << rule.name << ": missing or does not decode: " << Mix_GetError();
      continue;
    }
    const Pcm p = pcm(*chunk);
    EXPECT_GE(p.seconds(), rule.minSeconds) << rule.name << ": too short";
    EXPECT_LE(p.seconds(), rule.maxSeconds) << rule.name << ": too long";
    int peak = 0;
    for (size_t i = 0; i < p.frames * kChannels; ++i) peak = std::max(peak, std::abs(p.samples[i]));
    EXPECT_LT(peak / kFullScale, kMaxPeak) << rule.name << ": peaks at " << peak;
    EXPECT_GT(peak / kFullScale, kMinPeak) << rule.name << ": nearly silent, peak " << peak;
  }
}

// The step from the last sample to the first is no bigger than the sound's own steps between
// neighbours (99th percentile): a larger one is a click every time the loop comes round.
TEST_F(GameSounds, LoopsRunFromTheirEndIntoTheirStartWithoutAClick) {
  constexpr double kSilence = 0.01;  // 1% of full scale
  for (const SoundRule& rule : kRules) {
    if (!rule.loops) continue;
    const Chunk chunk = load(rule.name);
    if (!chunk) {
      ADD_FAILURE() << rule.name << ": missing or does not decode: " << Mix_GetError();
      continue;
    }
    const Pcm p = pcm(*chunk);
    ASSERT_GT(p.frames, 100u) << rule.name;
    for (int ch = 0; ch < kChannels; ++ch) {
      std::vector<int> steps(p.frames - 1);
      for (size_t i = 0; i + 1 < p.frames; ++i) steps[i] = std::abs(p.at(i + 1, ch) - p.at(i, ch));
      const auto p99 = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 99 / 100);
      std::nth_element(steps.begin(), p99, steps.end());
      const int first = p.at(0, ch), last = p.at(p.frames - 1, ch);
      EXPECT_LE(std::abs(first - last), *p99)
          << rule.name << " channel " << ch << ": the seam jumps from " << last << " to " << first
          << ", its own steps stay within " << *p99;
      if (rule.endsInSilence) {
        EXPECT_LE(std::abs(first) / kFullScale, kSilence)
            << rule.name << " channel " << ch << ": starts at " << first << ", not in silence";
        EXPECT_LE(std::abs(last) / kFullScale, kSilence)
            << rule.name << " channel " << ch << ": ends at " << last << ", not in silence";
      }
    }
  }
}

}  // namespace
}  // namespace lumidor::test
