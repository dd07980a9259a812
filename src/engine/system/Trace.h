#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

/// One JSON object per game event, each with "frame" and "event". Kept in memory (tests read
/// `events()`) and, when a file is open, written as JSON lines as they happen.
class Trace {
 public:
  bool open(const std::filesystem::path& file);
  void setFrame(std::uint64_t frame) { frame_ = frame; }
  /// Adds {"frame":F,"event":name, ...fields}.
  void event(const std::string& name, nlohmann::json fields = nlohmann::json::object());
  const std::vector<nlohmann::json>& events() const { return events_; }
  /// Events with that "event" name.
  std::vector<nlohmann::json> named(const std::string& name) const;
  void setKeepInMemory(bool keep) { keep_ = keep; }

 private:
  std::uint64_t frame_ = 0;
  std::ofstream out_;
  std::vector<nlohmann::json> events_;
  bool keep_ = true;
};

}  // namespace eng
