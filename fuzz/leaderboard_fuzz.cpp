// The leaderboard file's decoder on any text: it never crashes, and a board it accepts can be
// read the way the screen reads it and saved the way a win saves it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/system/Leaderboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json board;
  std::string problem;
  if (!eng::Leaderboard::parse(text, board, problem)) {
    if (problem.empty()) std::abort();
    return 0;
  }
  if (!board["player"].is_string() || !board["categories"].is_object()) std::abort();
  for (const auto& [name, cat] : board["categories"].items()) {
    (void)cat["best"].get<long long>();
    (void)cat["history"].get<std::vector<long long>>();
  }
  const std::string saved =
      board.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  nlohmann::json again;
  if (!eng::Leaderboard::parse(saved, again, problem)) std::abort();
  return 0;
}
