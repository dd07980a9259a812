#pragma once

// Counts global operator new calls for the benchmarks. The replacements live in
// alloc_counter.cpp, once for the whole lumidor_bench binary.

#include <cstdint>

namespace bench {

/// Global operator new calls so far (every form, nothrow included).
std::uint64_t newCalls();

/// While armed, every operator new also calls onMeasuredAlloc(), so a debugger can stop on an
/// allocation inside a measured loop and show who made it:
///   gdb -ex 'break bench::onMeasuredAlloc' -ex run --args lumidor_bench --benchmark_filter=...
void armAllocBreak(bool armed);
void onMeasuredAlloc();

}  // namespace bench
