#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdint>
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
      for (Mix_Chunk*& tail : tails_) dropTail(tail);  // they point into the chunks below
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
    return started(ch);
  }

  Channel playOnceFrom(Channel on, int sound, int fromMs) override {
    if (fromMs <= 0) return playOn(on, sound, 0);
    if (!valid(on) || sound <= 0 || sound > static_cast<int>(chunks_.size())) return 0;
    const Mix_Chunk* whole = chunks_[static_cast<size_t>(sound - 1)];
    const Uint32 skip = bytesFor(fromMs);
    if (skip == 0 || skip >= whole->alen) return 0;
    // The rest of the decoded sound, in the device's format already; the chunk only borrows it.
    Mix_Chunk* tail = Mix_QuickLoad_RAW(whole->abuf + skip, whole->alen - skip);
    if (!tail) return 0;
    tail->volume = whole->volume;
    const int ch = Mix_PlayChannel(on - 1, tail, 0);
    if (ch < 0) {
      Mix_FreeChunk(tail);
      return 0;
    }
    dropTail(tails_[static_cast<size_t>(ch)]);
    tails_[static_cast<size_t>(ch)] = tail;
    return started(ch);
  }

  int lengthMs(int sound) const override {
    if (sound <= 0 || sound > static_cast<int>(chunks_.size())) return 0;
    const Uint32 perMs = bytesFor(1000);
    if (perMs == 0) return 0;
    return static_cast<int>(
        static_cast<std::uint64_t>(chunks_[static_cast<size_t>(sound - 1)]->alen) * 1000 / perMs);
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

  int started(int mixChannel) {
    if (mixChannel < 0) return 0;
    // A new sound on a channel lets go of the rest of an earlier one that played there.
    Mix_Chunk*& tail = tails_[static_cast<size_t>(mixChannel)];
    if (tail && Mix_GetChunk(mixChannel) != tail) dropTail(tail);
    volumes_[static_cast<size_t>(mixChannel)] = 1.0f;
    applyVolume(mixChannel);
    return mixChannel + 1;
  }
  static void dropTail(Mix_Chunk*& tail) {
    if (tail) Mix_FreeChunk(tail);  // halts it where it still plays; the samples stay
    tail = nullptr;
  }
  /// Bytes of the device's format for that many ms, whole sample frames.
  static Uint32 bytesFor(int ms) {
    int freq = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&freq, &format, &channels) == 0) return 0;
    const std::uint64_t frame = static_cast<std::uint64_t>(SDL_AUDIO_BITSIZE(format) / 8) *
                                static_cast<std::uint64_t>(channels);
    return static_cast<Uint32>(static_cast<std::uint64_t>(freq) * static_cast<std::uint64_t>(ms) /
                               1000 * frame);
  }

  std::vector<Mix_Chunk*> chunks_;
  std::array<Mix_Chunk*, kChannels> tails_{};  // the rest of a sound picked up part way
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
