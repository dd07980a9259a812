/*
 * Turns sound requests made by file name or channel into backend calls, and keeps the bookkeeping
 * that backends do not. A load goes through a name-to-handle cache, and a successful one also
 * enters a handle-to-name map, which play checks before it asks the backend for a channel. Volumes
 * are mirrored here, so reading one never reaches the backend. Requests that pass the guards end
 * in one recording function that feeds the in-memory log and the trace independently.
 */
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/system/Trace.h"

namespace eng {

namespace {

// Brings a volume into 0..1: 1.7 becomes 1 and -0.2 becomes 0.
float clampVolume(float v) {
  if (!(v >= 0.0f)) return 0.0f;  // NaN too
  return std::min(v, 1.0f);
}

// 0.95f reads as 0.949999988 in JSON; the trace shows what the game asked for.
double rounded(float v) { return std::round(static_cast<double>(v) * 1000.0) / 1000.0; }

}  // namespace

Audio::Audio(std::unique_ptr<AudioBackend> backend, std::filesystem::path assetRoot, Trace& trace,
             std::function<void(const std::string&)> log)
    : backend_(std::move(backend)),
      root_(std::move(assetRoot)),
      trace_(trace),
      logLine_(std::move(log)) {
  // Every other method uses the backend without a null check, so one must exist from here on.
  if (!backend_) backend_ = makeSilentBackend();
  volumes_.fill(1.0f);
}

Audio::~Audio() = default;

int Audio::loadSound(std::string_view file) { return load(file, false); }
int Audio::loadStream(std::string_view file) { return load(file, true); }

bool Audio::recording() const { return keepLog_ || trace_.recording(); }

// Recorded before the cache lookup, so repeated and failed loads show up as well.
int Audio::load(std::string_view file, bool stream) {
  // With no log and no trace (a long windowed session) a call costs no strings or JSON.
  if (recording()) record({.op = "load", .file = std::string(file), .stream = stream});
  return cached(file, stream);
}

// The name alone is the key: asking again with the other stream flag returns the handle of the
// first load.
int Audio::cached(std::string_view file, bool stream) {
  if (auto it = loaded_.find(file); it != loaded_.end()) return it->second;

  int handle = 0;
  // With an error code, a file system failure counts as a missing file instead of throwing.
  std::error_code ec;
  const auto path = root_ / file;
  if (file.empty() || !std::filesystem::is_regular_file(path, ec)) {
    if (logLine_) logLine_("missing sound: " + std::string(file));
  } else {
    handle = backend_->load(path, stream);
    if (handle == 0 && logLine_) {
      const std::string why = backend_->lastError();
      logLine_("unreadable sound: " + std::string(file) + (why.empty() ? "" : " (" + why + ")"));
    }
  }
  loaded_.emplace(std::string(file), handle);  // a failure is remembered too, so it logs once
  // A backend that loads in the background may return a handle before decoding, so being listed
  // here does not prove the file is readable.
  if (handle > 0) names_[handle] = std::string(file);
  return handle;
}

Channel Audio::play(int sound, int loops) {
  auto name = names_.find(sound);
  if (name == names_.end()) return 0;  // nothing loaded under that handle: nothing plays
  // Any negative count means forever, so -5 is passed on and recorded as -1.
  loops = loops < 0 ? -1 : loops;
  const Channel ch = backend_->play(sound, loops);
  if (ch > 0 && ch <= kMaxChannels) volumes_[static_cast<std::size_t>(ch)] = 1.0f;
  // A play the backend turned down is still recorded, with channel 0.
  if (recording()) record({.op = "play", .file = name->second, .channel = ch, .loops = loops});
  return ch;
}

void Audio::stop(Channel ch) {
  if (ch <= 0) return;
  backend_->stop(ch);
  if (ch <= kMaxChannels) volumes_[static_cast<std::size_t>(ch)] = 1.0f;
  record({.op = "stop", .channel = ch});
}

void Audio::pause(Channel ch) {
  if (ch <= 0) return;
  backend_->pause(ch);
  record({.op = "pause", .channel = ch});
}

void Audio::resume(Channel ch) {
  if (ch <= 0) return;
  backend_->resume(ch);
  record({.op = "resume", .channel = ch});
}

// The clamped value is what gets stored, forwarded and recorded; a negative channel is ignored.
void Audio::setVolume(float volume, Channel ch) {
  if (ch < 0) return;
  volume = clampVolume(volume);
  AudioCall call;
  call.op = "volume";
  call.channel = ch;
  call.volume = volume;
  call.master = ch == 0;
  if (ch == 0) {
    master_ = volume;
    backend_->setMasterVolume(volume);
  } else {
    if (ch <= kMaxChannels) volumes_[static_cast<std::size_t>(ch)] = volume;
    backend_->setVolume(ch, volume);
  }
  record(call);
}

void Audio::setChannelVolume(Channel ch, float volume) {
  if (ch <= 0) return;
  setVolume(volume, ch);
}

float Audio::volume(Channel ch) const {
  if (ch == 0) return master_;
  // Slot 0 of the array stays unused, since the overall volume has its own field.
  return ch > 0 && ch <= kMaxChannels ? volumes_[static_cast<std::size_t>(ch)] : 1.0f;
}

bool Audio::isPlaying(Channel ch) const { return ch > 0 && backend_->isPlaying(ch); }
bool Audio::isPaused(Channel ch) const { return ch > 0 && backend_->isPaused(ch); }

std::string Audio::fileOf(int sound) const {
  auto it = names_.find(sound);
  return it == names_.end() ? std::string() : it->second;
}

// Each op writes just the fields that apply to it: volume 0.5 on channel 3 gives op, volume and
// channel, while the overall volume gives master in place of channel.
void Audio::record(const AudioCall& call) {
  if (keepLog_) log_.push_back(call);
  if (!trace_.recording()) return;
  nlohmann::json f = {{"op", call.op}};
  if (call.op == "load") {
    f["file"] = call.file;
    f["stream"] = call.stream;
  } else if (call.op == "play") {
    f["file"] = call.file;
    f["channel"] = call.channel;
    f["loops"] = call.loops;
  } else if (call.op == "volume") {
    f["volume"] = rounded(call.volume);
    if (call.master) {
      f["master"] = true;
    } else {
      f["channel"] = call.channel;
    }
  } else {
    f["channel"] = call.channel;
  }
  trace_.event("sound", std::move(f));
}

}  // namespace eng
