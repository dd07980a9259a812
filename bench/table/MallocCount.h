#pragma once

#include <cstdint>

namespace table {
/// malloc, calloc, realloc and aligned allocations of every thread so far.
std::uint64_t mallocCalls();
}  // namespace table
