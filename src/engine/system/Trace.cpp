#include "engine/system/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

namespace eng {

namespace {

// Indent -1 keeps the JSON on a single line, which the one-event-per-line format relies on.
std::string dumpSafe(const nlohmann::json& j) {
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Trace::Trace() = default;
Trace::~Trace() = default;

bool Trace::open(const std::filesystem::path& file) {
  out_.close();
  out_.clear();
  writeError_.clear();
  std::error_code ec;
  if (std::filesystem::is_fifo(file, ec)) {
    // Opening a FIFO for writing waits for a reader, and the game would wait with it: only
    // one that is being read is taken, and a read end of our own held meanwhile makes sure
    // the open below cannot wait.
    const int probe = ::open(file.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return false;
    const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    out_.open(file, std::ios::out | std::ios::trunc);
    if (reader >= 0) ::close(reader);
    ::close(probe);
  } else {
    out_.open(file, std::ios::out | std::ios::trunc);
  }
  if (!out_.is_open()) return false;
  // What happened before the file was named (while the engine was being built) goes first.
  for (const auto& e : events_) writeLine(e);
  return true;
}

void Trace::writeLine(const nlohmann::json& event) {
  if (!writeError_.empty()) return;
  // A stream failure need not set errno; zeroing it keeps an older, unrelated error out of the
  // message.
  errno = 0;
  out_ << line(event) << '\n';
  out_.flush();
  if (!out_) writeError_ = errno != 0 ? std::strerror(errno) : "write failed";
}

void Trace::event(const std::string& name) { event(name, nlohmann::json::object()); }

void Trace::clear() { events_.clear(); }

void Trace::event(const std::string& name, nlohmann::json fields) {
  if (!recording()) return;
  nlohmann::json e = nlohmann::json::object();
  e["frame"] = frame_;
  e["event"] = name;
  if (fields.is_object()) {
    for (auto& [key, value] : fields.items()) {
      if (key == "frame" || key == "event") continue;
      e[key] = std::move(value);
    }
  } else if (!fields.is_null()) {
    // A bare number or array is stored under "value", while null adds no field.
    e["value"] = std::move(fields);
  }
  if (out_.is_open()) writeLine(e);
  // Comes after the write because the move empties e.
  if (keep_) events_.push_back(std::move(e));
}

std::string Trace::line(const nlohmann::json& event) {
  // nlohmann's objects sort their keys; a reader wants "frame" and "event" first.
  std::string s = "{\"frame\":";
  // The defaults 0 and "" let line() accept an object that lacks these keys.
  s += dumpSafe(event.value("frame", nlohmann::json(0)));
  s += ",\"event\":";
  s += dumpSafe(event.value("event", nlohmann::json("")));
  for (const auto& [key, value] : event.items()) {
    if (key == "frame" || key == "event") continue;
    s += ',';
    s += dumpSafe(nlohmann::json(key));
    s += ':';
    s += dumpSafe(value);
  }
  s += '}';
  return s;
}

std::vector<nlohmann::json> Trace::named(const std::string& name) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events_) {
    if (e.value("event", std::string()) == name) out.push_back(e);
  }
  return out;
}

}  // namespace eng
