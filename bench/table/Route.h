#pragma once

// A level's committed replay as the table plays it: its press and release lines, counted from
// the level's entry, so the same route can be played again after entering the level again.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace eng {
class Input;
}

namespace table {

class Route {
 public:
  /// Reads tests/replays/NAME.replay; false (with `error`) when it has no press or release.
  bool load(const std::filesystem::path& file, std::string& error);
  /// Delivers the steps of the level's frame `local` (1 = its first frame) and any before it.
  void apply(eng::Input& input, std::uint64_t local);
  /// From the first step again, every control let go.
  void restart(eng::Input& input);
  /// The folder under tests/replays/data/ its header names ("# data: NAME"), or "".
  const std::string& data() const { return data_; }

 private:
  struct Step {
    std::uint64_t frame = 0;
    bool press = false;
    std::string control;
  };
  std::vector<Step> steps_;
  std::size_t next_ = 0;
  std::string data_;
};

}  // namespace table
