/*
 * Turns the score table that Score2 loads into a list of long long, and back into JSON for saving.
 * The total is the first element, so replacing it leaves the rest alone.
 */
#include "game/tables/ScoreList.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "game/classes/Score2.h"

namespace lumidor {

using nlohmann::json;

ScoreList ScoreList::load(Score2& tables) {
  const json table = tables.loadServiceScore(kScoreFile);
  ScoreList list;
  // Score2 hands back a list of whole numbers; anything else plays on with an empty list.
  if (!table.is_array()) return list;
  for (const json& e : table) {
    // The library parses a non-negative integer as unsigned, so 9223372036854775808 has to be
    // caught before the conversion to long long.
    const bool fits = e.is_number_integer() &&
                      (!e.is_number_unsigned() ||
                       e.get<unsigned long long>() <=
                           static_cast<unsigned long long>(std::numeric_limits<long long>::max()));
    // Values already pushed are dropped too: [5, 2.5] loads as empty, not as [5].
    if (!fits) return {};
    list.values_.push_back(e.get<long long>());
  }
  return list;
}

bool ScoreList::save(Score2& tables) const {
  return tables.saveTableGoogleScore(json(values_), kScoreFile);
}

std::optional<long long> ScoreList::total() const {
  if (values_.empty()) return std::nullopt;
  return values_.front();
}

void ScoreList::setTotal(long long value) {
  if (values_.empty()) {
    values_.push_back(value);
  } else {
    values_.front() = value;
  }
}

}  // namespace lumidor
