// Every heap allocation of the process, counted at malloc itself (operator new, SDL, fonts,
// the standard library and Box2D all end up here). The one global state of the table.

#include "MallocCount.h"

#include <SDL.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {
std::atomic<std::uint64_t> gCalls{0}, gPresentCalls{0};
std::atomic<int> gStacksLeft{0};
std::atomic<int> gPresenting{0};     // inside SDL_RenderPresent: the GL driver's own work
thread_local bool tInStack = false;  // backtrace() may allocate itself

void counted() {
  if (gPresenting.load(std::memory_order_relaxed) > 0) {
    gPresentCalls.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  gCalls.fetch_add(1, std::memory_order_relaxed);
  if (gStacksLeft.load(std::memory_order_relaxed) <= 0 || tInStack) return;
  if (gStacksLeft.fetch_sub(1) <= 0) return;
  tInStack = true;
  void* frames[24];
  const int n = backtrace(frames, 24);
  static constexpr char kHead[] = "--- allocation in a measured frame:\n";
  if (write(2, kHead, sizeof kHead - 1) < 0) {
  }
  backtrace_symbols_fd(frames, n, 2);
  tInStack = false;
}
}  // namespace

namespace table {
std::uint64_t mallocCalls() { return gCalls.load(std::memory_order_relaxed); }
std::uint64_t presentMallocCalls() { return gPresentCalls.load(std::memory_order_relaxed); }
void armAllocStacks(int stacks) {
  void* warm[1];
  backtrace(warm, 1);  // loads the unwinder now, outside the measured frames
  gStacksLeft.store(stacks);
}
void disarmAllocStacks() { gStacksLeft.store(0); }
}  // namespace table

extern "C" {
// The game's presents come through here (the table links the engine statically), so what
// the GL driver allocates to show a frame is told apart from the frame's own allocations.
void SDL_RenderPresent(SDL_Renderer* renderer) {
  using Present = void (*)(SDL_Renderer*);
  static const auto real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  gPresenting.fetch_add(1);
  if (real) real(renderer);
  gPresenting.fetch_sub(1);
}

void* malloc(std::size_t n) {
  counted();
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  counted();
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  counted();
  return __libc_realloc(p, n);
}
void* memalign(std::size_t align, std::size_t n) {
  counted();
  return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) { return memalign(align, n); }
int posix_memalign(void** out, std::size_t align, std::size_t n) {
  void* p = memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
