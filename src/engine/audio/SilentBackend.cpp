#include "engine/audio/Audio.h"
#include "engine/audio/ChannelTable.h"

namespace eng {

namespace {

/// Headless runs and machines without a sound device: remembers what would be playing, in a
/// table of as many channels as the mixer has.
class SilentBackend final : public AudioBackend {
 public:
  int load(const std::filesystem::path&, bool) override { return nextSound_++; }

  Channel play(int sound, int loops) override {
    if (sound <= 0 || sound >= nextSound_) return 0;
    return channels_.play(sound, loops);
  }
  void stop(Channel ch) override { channels_.stop(ch); }
  void pause(Channel ch) override { channels_.pause(ch, true); }
  void resume(Channel ch) override { channels_.pause(ch, false); }
  void setVolume(Channel, float) override {}
  void setMasterVolume(float) override {}
  bool isPlaying(Channel ch) const override { return channels_.isPlaying(ch); }
  bool isPaused(Channel ch) const override { return channels_.isPaused(ch); }

 private:
  ChannelTable channels_;
  int nextSound_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace eng
