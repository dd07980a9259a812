#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Trace;

/// A channel number handed out by play; 0 is never a channel (the game's "empty field").
using Channel = int;
/// Channels run from 1 to this in every backend.
inline constexpr int kMaxChannels = 32;

/// One request made to the audio service, as the sound log and the trace record it.
struct AudioCall {
  std::string op;    ///< "load", "play", "stop", "pause", "resume", "volume"
  std::string file;  ///< load/play
  Channel channel = 0;
  int loops = 0;  ///< play: 0 once, -1 forever
  float volume = 0;
  bool master = false;  ///< volume: the overall volume rather than one channel's
  bool stream = false;  ///< load
};

/// What actually makes noise. Channels are 1-based here too.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  /// Returns a handle > 0, or 0 when the file cannot be loaded.
  virtual int load(const std::filesystem::path& file, bool stream) = 0;
  /// Why the last load failed, if the backend knows ("" otherwise).
  virtual std::string lastError() const { return {}; }
  /// Returns the channel, or 0 when nothing plays.
  virtual Channel play(int sound, int loops) = 0;
  virtual void stop(Channel ch) = 0;
  virtual void pause(Channel ch) = 0;
  virtual void resume(Channel ch) = 0;
  virtual void setVolume(Channel ch, float volume) = 0;
  virtual void setMasterVolume(float volume) = 0;
  /// True while the channel holds a sound that is not paused.
  virtual bool isPlaying(Channel ch) const = 0;
  /// True while the channel holds a paused sound.
  virtual bool isPaused(Channel ch) const = 0;
  /// Plays on that channel if the backend can choose it (a fresh mixer taking over).
  virtual Channel playOn(Channel, int sound, int loops) { return play(sound, loops); }
  /// Plays a sound once on that channel starting fromMs into it (a sound that began before the
  /// device was there picks up where it would be now). 0 when nothing is left of it.
  virtual Channel playOnceFrom(Channel ch, int sound, int fromMs) {
    return fromMs > 0 ? 0 : playOn(ch, sound, 0);
  }
  /// How long a loaded sound plays once, in ms; 0 when the backend cannot tell.
  virtual int lengthMs(int /*sound*/) const { return 0; }
  /// Called once a frame: a device opening in the background takes over here, so a sound
  /// started before it opened is heard while it still has time to run.
  virtual void poll() {}
  /// Blocks until a device that opens in the background has opened or failed.
  virtual void waitReady() {}
};

/// SDL_mixer: every sound is a chunk played on one of 32 channels (so two copies of a theme
/// overlap); "stream" loads are chunks too. Returns null when no audio device opens.
std::unique_ptr<AudioBackend> makeMixerBackend(std::function<void(const std::string&)> log);
/// Plays nothing; hands out channels 1, 2, 3, ... (the lowest free one, so stopped channels are
/// reused) and remembers their state. A sound played once never ends by itself, but with all
/// kMaxChannels taken the oldest of them gives its channel to a new play.
std::unique_ptr<AudioBackend> makeSilentBackend();
/// Opens a device on a thread of its own, so the first frame never waits for it (nor for a
/// device that fails, which can take a tenth of a second to give up): until `open` returns,
/// calls behave as the silent backend and loads are queued to that thread. Then the device
/// takes over (the sounds still looping carry on, on the same channels), or, when `open`
/// gave null, `log` says "audio: no device, playing silently" and it stays silent.
/// A sound played once before the handover carries on too while its time has not run out
/// (measured by `nowMs`, SDL's clock unless given): from its start when it is at most
/// kLateStartMs late, else from where it would be by now.
using LogFn = std::function<void(const std::string&)>;
using ClockFn = std::function<std::uint64_t()>;
inline constexpr int kLateStartMs = 100;
std::unique_ptr<AudioBackend> makeAsyncBackend(
    std::function<std::unique_ptr<AudioBackend>(LogFn)> open, LogFn log, ClockFn nowMs = {});

/// The game's audio service. Loads files by the game's names ("sounds/jump.ogg") from the
/// asset folder (cached), forwards to the backend, and records every call in `log()` and in
/// the trace ({"event":"sound","op":...}). A missing file logs "missing sound: FILE" once and
/// plays nothing. Calls on channel 0 (the game's "empty field") do nothing and record nothing.
/// A new play starts its channel at volume 1.
class Audio {
 public:
  Audio(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetRoot, Trace& trace,
        std::function<void(const std::string&)> log);
  ~Audio();

  /// Returns a sound handle (> 0) or 0.
  int loadSound(std::string_view file);
  int loadStream(std::string_view file);
  /// Loads a sound ahead of its first play, unrecorded: the load or play that follows finds
  /// it and costs nothing in its frame. A missing file is said here, once.
  void preload(std::string_view file, bool stream) { cached(file, stream); }
  /// loops: 0 plays once, -1 forever. Returns the channel, 0 when nothing plays.
  Channel play(int sound, int loops = 0);
  void stop(Channel ch);
  void pause(Channel ch);
  void resume(Channel ch);
  /// Sets one channel's volume (ch > 0) or the overall volume (ch == 0). 0..1, clamped.
  /// Careful: a channel field that is empty (0) sets the overall volume here; callers holding a
  /// channel that may be 0 use setChannelVolume.
  void setVolume(float volume, Channel ch = 0);
  /// One channel's volume; channel 0 does nothing.
  void setChannelVolume(Channel ch, float volume);
  void setMasterVolume(float volume) { setVolume(volume, 0); }
  float masterVolume() const { return master_; }
  float volume(Channel ch) const;
  bool isPlaying(Channel ch) const;
  bool isPaused(Channel ch) const;
  /// The file a sound handle was loaded from ("" for 0 or an unknown handle).
  std::string fileOf(int sound) const;

  const std::vector<AudioCall>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  /// Long windowed sessions turn the in-memory log off; the trace still records every call.
  void setKeepLog(bool keep) { keepLog_ = keep; }
  /// Waits for a device opening in the background (see makeAsyncBackend).
  void waitForDevice() { backend_->waitReady(); }
  /// Once a frame (see AudioBackend::poll).
  void poll() { backend_->poll(); }

 private:
  /// A name loaded before is looked up without building a string: playing costs nothing.
  int load(std::string_view file, bool stream);
  /// The handle of a file loaded once (or 0 when it failed), loading it the first time.
  int cached(std::string_view file, bool stream);
  /// Whether a call is kept anywhere (the log or the trace).
  bool recording() const;
  void record(const AudioCall& call);

  std::unique_ptr<AudioBackend> backend_;
  std::filesystem::path root_;
  Trace& trace_;
  std::function<void(const std::string&)> logLine_;
  std::map<std::string, int, std::less<>> loaded_;
  std::map<int, std::string> names_;
  std::array<float, kMaxChannels + 1> volumes_;
  std::vector<AudioCall> log_;
  float master_ = 1.0f;
  bool keepLog_ = true;
};

}  // namespace eng
