/*
 * Converts a TableGrid to nested JSON arrays and back. Reading is all or nothing: a wrong shape,
 * or one cell that does not fit an int, gives up the whole table, so a caller never gets a
 * half-filled grid.
 */
#include "game/tables/gridJson.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace lumidor {

using nlohmann::json;

namespace {

std::optional<int> intOf(const json& cell) {
  constexpr long long kLow = std::numeric_limits<int>::min();
  constexpr long long kHigh = std::numeric_limits<int>::max();
  // is_number_integer() is true for unsigned values as well, so these are handled first:
  // 3000000000 is turned away here instead of being narrowed.
  if (cell.is_number_unsigned()) {
    const auto u = cell.get<unsigned long long>();
    if (u > static_cast<unsigned long long>(kHigh)) return std::nullopt;
    return static_cast<int>(u);
  }
  // Floats, strings, booleans and null stop here, so even 1.0 is refused.
  if (!cell.is_number_integer()) return std::nullopt;
  const auto v = cell.get<long long>();
  if (v < kLow || v > kHigh) return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

json gridToJson(const TableGrid& grid) {
  json rows = json::array();
  for (int w = 1; w <= TableGrid::kWorlds; ++w) {
    json row = json::array();
    for (int n = 1; n <= TableGrid::kLevels; ++n) row.push_back(grid.at(w, n));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<TableGrid> gridFromJson(const json& table) {
  if (!table.is_array() || table.size() != TableGrid::kWorlds) return std::nullopt;
  TableGrid grid;
  int w = 0;
  for (const json& row : table) {
    ++w;
    if (!row.is_array() || row.size() != TableGrid::kLevels) return std::nullopt;
    int n = 0;
    for (const json& cell : row) {
      ++n;
      const std::optional<int> v = intOf(cell);
      if (!v) return std::nullopt;
      grid.set(w, n, *v);
    }
  }
  return grid;
}

}  // namespace lumidor
