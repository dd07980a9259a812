#include <SDL.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/ChannelTable.h"

namespace eng {

namespace {

/// Silent until the device opened by the worker thread is ready with every queued sound
/// loaded; then the device takes over on the main thread, between two calls.
class AsyncBackend final : public AudioBackend {
 public:
  using Opener = std::function<std::unique_ptr<AudioBackend>(LogFn)>;

  AsyncBackend(Opener open, LogFn log, ClockFn nowMs)
      : log_(std::move(log)),
        nowMs_(nowMs ? std::move(nowMs)
                     : ClockFn([] { return static_cast<std::uint64_t>(SDL_GetTicks64()); })) {
    worker_ = std::thread([this, open = std::move(open)] { work(open); });
  }
  ~AsyncBackend() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    real_.reset();  // the device closes after the worker has let go of it
  }
  AsyncBackend(const AsyncBackend&) = delete;
  AsyncBackend& operator=(const AsyncBackend&) = delete;

  int load(const std::filesystem::path& file, bool stream) override {
    settle(false);
    const int handle = static_cast<int>(realOf_.size());
    if (settled_) {
      const int real = real_ ? real_->load(file, stream) : handle;
      if (real == 0) return 0;
      realOf_.push_back(real);
      return handle;
    }
    realOf_.push_back(0);  // filled in by the worker
    {
      std::lock_guard lock(mutex_);
      queue_.push_back({handle, file, stream});
    }
    wake_.notify_all();
    return handle;
  }

  Channel play(int sound, int loops) override {
    settle(false);
    if (sound <= 0 || sound >= static_cast<int>(realOf_.size())) return 0;
    if (!real_) return channels_.play(sound, loops, nowMs_());
    const int real = realOf_[static_cast<std::size_t>(sound)];
    return real ? real_->play(real, loops) : 0;
  }
  void stop(Channel ch) override {
    settle(false);
    if (real_) return real_->stop(ch);
    channels_.stop(ch);
  }
  void pause(Channel ch) override {
    settle(false);
    if (real_) return real_->pause(ch);
    channels_.pause(ch, true);
  }
  void resume(Channel ch) override {
    settle(false);
    if (real_) return real_->resume(ch);
    channels_.pause(ch, false);
  }
  void setVolume(Channel ch, float volume) override {
    settle(false);
    if (real_) return real_->setVolume(ch, volume);
    channels_.setVolume(ch, volume);
  }
  void setMasterVolume(float volume) override {
    settle(false);
    master_ = volume;
    if (real_) real_->setMasterVolume(volume);
  }
  bool isPlaying(Channel ch) const override {
    return real_ ? real_->isPlaying(ch) : channels_.isPlaying(ch);
  }
  bool isPaused(Channel ch) const override {
    return real_ ? real_->isPaused(ch) : channels_.isPaused(ch);
  }
  void waitReady() override { settle(true); }
  void poll() override { settle(false); }

 private:
  struct Request {
    int handle;
    std::filesystem::path file;
    bool stream;
  };
  struct Loaded {
    int handle, real;
    std::filesystem::path file;
  };

  void work(const Opener& open) {
    // Lines from the device come back to the main thread with the results.
    std::unique_ptr<AudioBackend> device = open([this](const std::string& line) {
      std::unique_lock lock(mutex_);
      if (!handedOver_) return lines_.push_back(line);
      lock.unlock();
      if (log_) log_(line);  // the device at work, on the main thread
    });
    std::unique_lock lock(mutex_);
    opened_ = std::move(device);
    failed_ = !opened_;
    while (!failed_ && !quit_) {
      if (queue_.empty()) {
        idle_ = true;
        done_.notify_all();
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        continue;
      }
      idle_ = false;
      Request r = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      const int real = opened_->load(r.file, r.stream);  // decoding: the slow part
      lock.lock();
      loaded_.push_back({r.handle, real, std::move(r.file)});
    }
    idle_ = true;
    done_.notify_all();
    lock.unlock();
    SDL_TLSCleanup();  // SDL keeps this thread's error text until told
  }

  /// Takes the device over once it is open with nothing left to load (or waits for that).
  void settle(bool wait) {
    if (settled_) return;
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return failed_ || (opened_ && idle_ && queue_.empty()); };
    if (wait) {
      done_.wait(lock, ready);
    } else if (!ready()) {
      return;
    }
    quit_ = true;
    handedOver_ = true;
    lock.unlock();
    wake_.notify_all();
    worker_.join();
    settled_ = true;
    real_ = std::move(opened_);
    for (const std::string& line : lines_) {
      if (log_) log_(line);
    }
    if (!real_) {
      if (log_) log_("audio: no device, playing silently");
      return;
    }
    for (const Loaded& l : loaded_) {
      realOf_[static_cast<std::size_t>(l.handle)] = l.real;
      if (l.real == 0 && log_) log_("unreadable sound: " + l.file.string());
    }
    real_->setMasterVolume(master_);
    // What still plays carries on, on the channel the game knows it by: loops as they are, a
    // sound played once (the splash chime) only while its time has not run out.
    const std::uint64_t now = nowMs_();
    for (Channel ch = 1; ch <= kMaxChannels; ++ch) {
      const ChannelTable::Slot& s = channels_.slot(ch);
      const int real = s.sound > 0 ? realOf_[static_cast<std::size_t>(s.sound)] : 0;
      if (real == 0) continue;
      if (s.loops != 0) {
        if (real_->playOn(ch, real, s.loops) != ch) continue;
      } else if (!takeOverOnce(ch, real, now - std::min(now, s.startMs))) {
        continue;
      }
      real_->setVolume(ch, s.volume);
      if (s.paused) real_->pause(ch);
    }
  }

  /// A late start of a few ms is not heard as late, while a chime missing its attack is heard
  /// as cut; later than that, the sound picks up where it would be, and once over it is not
  /// played at all.
  bool takeOverOnce(Channel ch, int real, std::uint64_t lateMs) {
    if (lateMs <= static_cast<std::uint64_t>(kLateStartMs)) return real_->playOn(ch, real, 0) == ch;
    const int length = real_->lengthMs(real);
    if (lateMs >= static_cast<std::uint64_t>(length)) return false;  // unknown length too
    return real_->playOnceFrom(ch, real, static_cast<int>(lateMs)) == ch;
  }

  LogFn log_;
  ClockFn nowMs_;
  std::thread worker_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  // Shared with the worker, under mutex_.
  std::deque<Request> queue_;
  std::vector<Loaded> loaded_;
  std::vector<std::string> lines_;
  std::unique_ptr<AudioBackend> opened_;
  bool failed_ = false, idle_ = false, quit_ = false, handedOver_ = false;
  // Main thread only.
  bool settled_ = false;
  std::unique_ptr<AudioBackend> real_;
  std::vector<int> realOf_{0};  // our sound handle -> the device's; [0] is no sound
  ChannelTable channels_;
  float master_ = 1.0f;
};

}  // namespace

std::unique_ptr<AudioBackend> makeAsyncBackend(
    std::function<std::unique_ptr<AudioBackend>(LogFn)> open, LogFn log, ClockFn nowMs) {
  return std::make_unique<AsyncBackend>(std::move(open), std::move(log), std::move(nowMs));
}

}  // namespace eng
