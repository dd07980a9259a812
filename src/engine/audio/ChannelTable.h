#pragma once

// What a backend that plays nothing (yet) remembers of its channels: a fixed table, so a long
// session that plays thousands of sounds never grows. Engine-internal.

#include <array>
#include <cstdint>

#include "engine/audio/Audio.h"

namespace eng {

class ChannelTable {
 public:
  struct Slot {
    int sound = 0;  // 0: free
    int loops = 0;
    bool paused = false;
    float volume = 1.0f;
    std::uint64_t order = 0;    // when it started, to find the oldest
    std::uint64_t startMs = 0;  // the clock when it started (for a device taking over)
  };

  /// The lowest free channel, like a mixer picks; with every channel taken, the channel of
  /// the sound played once that started first (a real one would have ended by now). 0 when
  /// every channel loops.
  Channel play(int sound, int loops, std::uint64_t startMs = 0) {
    Channel ch = 0;
    for (Channel c = 1; c <= kMaxChannels && ch == 0; ++c) {
      if (slots_[c].sound == 0) ch = c;
    }
    if (ch == 0) {
      for (Channel c = 1; c <= kMaxChannels; ++c) {
        if (slots_[c].loops == 0 && (ch == 0 || slots_[c].order < slots_[ch].order)) ch = c;
      }
    }
    if (ch == 0) return 0;
    slots_[ch] = Slot{sound, loops, false, 1.0f, ++plays_, startMs};
    return ch;
  }
  void stop(Channel ch) {
    if (valid(ch)) slots_[ch] = Slot{};
  }
  void pause(Channel ch, bool paused) {
    if (valid(ch) && slots_[ch].sound != 0) slots_[ch].paused = paused;
  }
  void setVolume(Channel ch, float volume) {
    if (valid(ch)) slots_[ch].volume = volume;
  }
  bool isPlaying(Channel ch) const {
    return valid(ch) && slots_[ch].sound != 0 && !slots_[ch].paused;
  }
  bool isPaused(Channel ch) const {
    return valid(ch) && slots_[ch].sound != 0 && slots_[ch].paused;
  }
  const Slot& slot(Channel ch) const { return slots_[valid(ch) ? ch : 0]; }
  static bool valid(Channel ch) { return ch >= 1 && ch <= kMaxChannels; }

 private:
  std::array<Slot, kMaxChannels + 1> slots_{};  // [0] stays free
  std::uint64_t plays_ = 0;
};

}  // namespace eng
