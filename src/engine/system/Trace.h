#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace eng {

/// One JSON object per game event, each with "frame" and "event". Kept in memory (tests read
/// `events()`) and, when a file is open, written as JSON lines as they happen: "frame" first,
/// then "event", then the fields; every line is flushed so a crash keeps what came before.
/// Text that is not valid UTF-8 is written with replacement characters, never thrown on.
class Trace {
 public:
  Trace();
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  /// Starts writing to `file` (truncated), beginning with the events kept so far. Returns false
  /// when it cannot be opened.
  bool open(const std::filesystem::path& file);
  bool isOpen() const { return out_.is_open(); }
  /// Why the file stopped taking lines ("" while every line so far was written, or when no file
  /// is open). Once a write fails nothing more is written to the file; memory still gets all.
  const std::string& writeError() const { return writeError_; }
  /// The frame stamped on the following events (0 before the first frame).
  void setFrame(std::uint64_t frame) { frame_ = frame; }
  std::uint64_t frame() const { return frame_; }
  /// Adds {"frame":F,"event":name, ...fields}. Fields named "frame" or "event" are ignored.
  void event(const std::string& name, nlohmann::json fields);
  void event(const std::string& name);
  const std::vector<nlohmann::json>& events() const { return events_; }
  /// Events with that "event" name.
  std::vector<nlohmann::json> named(const std::string& name) const;
  /// Long windowed sessions turn this off so memory does not grow; the file still gets all.
  void setKeepInMemory(bool keep) { keep_ = keep; }
  /// False when an event would go nowhere (nothing kept, no file): callers may skip building
  /// their fields, and event() does nothing.
  bool recording() const { return keep_ || out_.is_open(); }
  void clear();

  /// The line written for an event (no newline).
  static std::string line(const nlohmann::json& event);

 private:
  std::uint64_t frame_ = 0;
  void writeLine(const nlohmann::json& event);
  std::ofstream out_;
  std::string writeError_;
  std::vector<nlohmann::json> events_;
  bool keep_ = true;
};

}  // namespace eng
