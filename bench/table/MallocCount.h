#pragma once

#include <cstdint>

namespace table {
/// malloc, calloc, realloc and aligned allocations of every thread so far, but for those made
/// while SDL_RenderPresent runs (the GL driver showing a frame: not ours to remove).
std::uint64_t mallocCalls();
/// Those made while SDL_RenderPresent runs, every thread.
std::uint64_t presentMallocCalls();

/// While armed, the next `stacks` allocations of any thread print their call stack to stderr
/// (run with LUMIDOR_TABLE_ALLOC_STACKS=N to find who allocates in a steady frame).
void armAllocStacks(int stacks);
void disarmAllocStacks();
}  // namespace table
