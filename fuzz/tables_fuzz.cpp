// One saved table's loader on any text: it never crashes, accepts only tables of its shape, and
// what it accepts survives a save and a load unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "game/classes/Score2.h"

namespace {

#if defined(LUMIDOR_FUZZ_LEVEL)
constexpr lumidor::Score2::Kind kKind = lumidor::Score2::Kind::Grid;
#elif defined(LUMIDOR_FUZZ_SCORE)
constexpr lumidor::Score2::Kind kKind = lumidor::Score2::Kind::Score;
#else
constexpr lumidor::Score2::Kind kKind = lumidor::Score2::Kind::Checkpoint;
#endif

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lumidor::Score2;
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto table = Score2::parse(kKind, text, problem);
  if (!table) {
    check(!problem.empty());
    return 0;
  }
  if (kKind == Score2::Kind::Score) {
    check(table->is_array());
    if (!table->empty()) check(Score2::scoreOf(*table).has_value());
  } else {
    check(table->is_array() && table->size() == 3);
    for (const auto& row : *table) check(row.is_array() && row.size() == 15);
  }
  // What a save writes reads back as the same table.
  const auto again = Score2::parse(kKind, table->dump(), problem);
  check(again && *again == *table);
  return 0;
}
