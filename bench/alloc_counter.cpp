#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Counting allocations needs process-wide hooks: this is the one global state the benchmarks
// keep, and the engine never sees it.
std::atomic<std::uint64_t> gNewCalls{0};
std::atomic<bool> gArmed{false};

void count() {
  gNewCalls.fetch_add(1, std::memory_order_relaxed);
  if (gArmed.load(std::memory_order_relaxed)) bench::onMeasuredAlloc();
}

}  // namespace

namespace bench {

std::uint64_t newCalls() { return gNewCalls.load(); }
void armAllocBreak(bool armed) { gArmed.store(armed); }
[[gnu::noinline]] void onMeasuredAlloc() { asm volatile(""); }

}  // namespace bench

// Out of line, so the compiler does not see malloc-then-delete pairs at inlined call sites.
[[gnu::noinline]] void* operator new(std::size_t n) {
  count();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t n) { return operator new(n); }
[[gnu::noinline]] void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  count();
  return std::malloc(n ? n : 1);
}
[[gnu::noinline]] void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
