#include "engine/display/ObjectStore.h"

#include <array>
#include <mutex>

namespace eng::objectStore {
namespace {

constexpr std::size_t kStep = 16;       // blocks are rounded up to a multiple of this
constexpr std::size_t kLargest = 1024;  // bigger blocks go straight to the heap

struct FreeBlock {
  FreeBlock* next;
};

// Process-wide, like the heap it stands in front of; a destroyed object may be released on
// another thread than the one that made it.
struct Store {
  std::mutex lock;
  std::array<FreeBlock*, kLargest / kStep + 1> free{};
};

Store& store() {
  static Store* s = new Store;  // never destroyed: objects may go during exit
  return *s;
}

// Under AddressSanitizer every object gets fresh memory, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeep = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif
#else
constexpr bool kKeep = true;
#endif

std::size_t sizeClass(std::size_t bytes) { return (bytes + kStep - 1) / kStep; }

}  // namespace

void* take(std::size_t bytes) {
  const std::size_t c = sizeClass(bytes);
  if (!kKeep || c * kStep > kLargest) return ::operator new(bytes);
  Store& s = store();
  {
    const std::lock_guard<std::mutex> hold(s.lock);
    if (FreeBlock* b = s.free[c]) {
      s.free[c] = b->next;
      return b;
    }
  }
  return ::operator new(c* kStep);
}

void give(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  const std::size_t c = sizeClass(bytes);
  if (!kKeep || c * kStep > kLargest) return ::operator delete(block);
  Store& s = store();
  const std::lock_guard<std::mutex> hold(s.lock);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = s.free[c];
  s.free[c] = b;
}

void stock(std::size_t bytes, std::size_t count) {
  const std::size_t c = sizeClass(bytes);
  if (!kKeep || c * kStep > kLargest) return;
  Store& s = store();
  const std::lock_guard<std::mutex> hold(s.lock);
  std::size_t have = 0;
  for (FreeBlock* b = s.free[c]; b && have < count; b = b->next) ++have;
  for (; have < count; ++have) {
    auto* b = static_cast<FreeBlock*>(::operator new(c* kStep));
    b->next = s.free[c];
    s.free[c] = b;
  }
}

}  // namespace eng::objectStore
