#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "game/tables/TableGrid.h"

namespace lumidor {

// How a grid is written in its file: 3 arrays of 15 numbers. For the grids' own files only.

nlohmann::json gridToJson(const TableGrid& grid);
/// Nothing unless `table` is 3 rows of 15 integers.
std::optional<TableGrid> gridFromJson(const nlohmann::json& table);

}  // namespace lumidor
