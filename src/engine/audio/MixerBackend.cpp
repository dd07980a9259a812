#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "engine/audio/Audio.h"

namespace eng {

namespace {

constexpr int kChannels = kMaxChannels;

/// SDL_mixer plays one music stream at a time, and two copies of a theme must overlap, so
/// everything (themes included) is a chunk on a channel. Our channel N is mixer channel N - 1.
class MixerBackend final : public AudioBackend {
 public:
  MixerBackend() = default;

  bool open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    Mix_Init(MIX_INIT_OGG);
    mixInit_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
    opened_ = true;
    // SDL_mixer stamps a pause with SDL_GetTicks() and reads a stamp of 0 as "not paused", so a
    // pause in the first millisecond after SDL started would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    Mix_AllocateChannels(kChannels);
    volumes_.assign(kChannels, 1.0f);
    return true;
  }

  ~MixerBackend() override {
    if (opened_) {
      Mix_HaltChannel(-1);
      for (Mix_Chunk* c : chunks_) Mix_FreeChunk(c);
      Mix_CloseAudio();
    }
    if (mixInit_) Mix_Quit();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  int load(const std::filesystem::path& file, bool) override {
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
      lastError_ = Mix_GetError();  // the caller says it, once, with the file's name
      return 0;
    }
    chunks_.push_back(chunk);
    return static_cast<int>(chunks_.size());
  }

  std::string lastError() const override { return lastError_; }

  Channel play(int sound, int loops) override { return playOn(0, sound, loops); }

  Channel playOn(Channel on, int sound, int loops) override {
    if (sound <= 0 || sound > static_cast<int>(chunks_.size())) return 0;
    const int ch =
        Mix_PlayChannel(valid(on) ? on - 1 : -1, chunks_[static_cast<size_t>(sound - 1)], loops);
    if (ch < 0) return 0;
    volumes_[static_cast<size_t>(ch)] = 1.0f;
    applyVolume(ch);
    return ch + 1;
  }

  void stop(Channel ch) override {
    if (valid(ch)) Mix_HaltChannel(ch - 1);
  }
  void pause(Channel ch) override {
    if (valid(ch)) Mix_Pause(ch - 1);
  }
  void resume(Channel ch) override {
    if (valid(ch)) Mix_Resume(ch - 1);
  }
  void setVolume(Channel ch, float volume) override {
    if (!valid(ch)) return;
    volumes_[static_cast<size_t>(ch - 1)] = volume;
    applyVolume(ch - 1);
  }
  void setMasterVolume(float volume) override {
    master_ = volume;
#if SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    Mix_MasterVolume(toMix(volume));
#else
    for (int i = 0; i < kChannels; ++i) applyVolume(i);
#endif
  }
  bool isPlaying(Channel ch) const override {
    return valid(ch) && Mix_Playing(ch - 1) != 0 && Mix_Paused(ch - 1) == 0;
  }
  bool isPaused(Channel ch) const override {
    return valid(ch) && Mix_Playing(ch - 1) != 0 && Mix_Paused(ch - 1) != 0;
  }

 private:
  // Never hand -1 to SDL_mixer: it means "every channel".
  static bool valid(Channel ch) { return ch >= 1 && ch <= kChannels; }
  static int toMix(float v) {
    return std::clamp(static_cast<int>(v * MIX_MAX_VOLUME + 0.5f), 0, MIX_MAX_VOLUME);
  }
  void applyVolume(int mixChannel) {
    float v = volumes_[static_cast<size_t>(mixChannel)];
#if !SDL_MIXER_VERSION_ATLEAST(2, 6, 0)
    v *= master_;
#endif
    Mix_Volume(mixChannel, toMix(v));
  }

  std::vector<Mix_Chunk*> chunks_;
  std::string lastError_;
  std::vector<float> volumes_;
  float master_ = 1.0f;
  bool subsystem_ = false;
  bool mixInit_ = false;
  bool opened_ = false;
};

}  // namespace

// A failed load is said by the caller, which knows the game's name for the file.
std::unique_ptr<AudioBackend> makeMixerBackend(std::function<void(const std::string&)> /*log*/) {
  auto backend = std::make_unique<MixerBackend>();
  if (!backend->open()) return nullptr;
  return backend;
}

}  // namespace eng
