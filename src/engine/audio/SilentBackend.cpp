#include <map>

#include "engine/audio/Audio.h"

namespace eng {

namespace {

/// Headless runs and machines without a sound device: remembers what would be playing.
class SilentBackend final : public AudioBackend {
 public:
  int load(const std::filesystem::path&, bool) override { return nextSound_++; }

  Channel play(int sound, int loops) override {
    if (sound <= 0 || sound >= nextSound_) return 0;
    Channel ch = 1;
    while (channels_.count(ch) != 0) ++ch;  // lowest free channel, like a mixer would pick
    channels_[ch] = State{loops, false};
    return ch;
  }
  void stop(Channel ch) override { channels_.erase(ch); }
  void pause(Channel ch) override {
    if (auto it = channels_.find(ch); it != channels_.end()) it->second.paused = true;
  }
  void resume(Channel ch) override {
    if (auto it = channels_.find(ch); it != channels_.end()) it->second.paused = false;
  }
  void setVolume(Channel, float) override {}
  void setMasterVolume(float) override {}
  bool isPlaying(Channel ch) const override {
    auto it = channels_.find(ch);
    return it != channels_.end() && !it->second.paused;
  }
  bool isPaused(Channel ch) const override {
    auto it = channels_.find(ch);
    return it != channels_.end() && it->second.paused;
  }

 private:
  struct State {
    int loops;
    bool paused;
  };
  std::map<Channel, State> channels_;
  int nextSound_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace eng
