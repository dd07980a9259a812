/*
 * Parses a replay's text into press and release steps and feeds them to the input in file order,
 * with next_ marking the first step not yet delivered.
 */
#include "Route.h"

#include <fstream>
#include <sstream>

#include "engine/input/Input.h"

namespace table {

bool Route::load(const std::filesystem::path& file, std::string& error) {
  steps_.clear();
  next_ = 0;
  std::ifstream in(file);
  data_.clear();
  for (std::string line; std::getline(in, line);) {
    std::istringstream header(line);
    std::string hash, key;
    if (header >> hash >> key && hash == "#" && key == "data:") header >> data_;
    // Without a '#', find gives npos and the whole line is kept.
    std::istringstream words(line.substr(0, line.find('#')));
    Step s;
    std::string action;
    if (words >> s.frame >> action >> s.control && (action == "press" || action == "release")) {
      s.press = action == "press";
      steps_.push_back(s);
    }
  }
  // A file that cannot be opened ends here too.
  if (steps_.empty()) error = "no route in " + file.string();
  return !steps_.empty();
}

void Route::apply(eng::Input& input, std::uint64_t local) {
  // Steps are not sorted: with frames 5, 9, 7 the last waits for frame 9.
  for (; next_ < steps_.size() && steps_[next_].frame <= local; ++next_) {
    if (steps_[next_].press) {
      input.pressControl(steps_[next_].control);
    } else {
      input.releaseControl(steps_[next_].control);
    }
  }
}

void Route::restart(eng::Input& input) {
  // Otherwise a control pressed before the restart could stay held.
  for (const Step& s : steps_) input.releaseControl(s.control);
  next_ = 0;
}

}  // namespace table
