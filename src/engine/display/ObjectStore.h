#pragma once

#include <cstddef>
#include <new>

namespace eng {

/// Storage for display objects (and their shared-ownership blocks) that levels make and drop
/// while they run, such as a pad that changes colour every second. A freed block is kept for
/// the next object of its size, so swapping one piece for another costs no heap allocation.
/// Blocks are only ever reused, never given back: the store holds at most what was once live.
namespace objectStore {
void* take(std::size_t bytes);
void give(void* block, std::size_t bytes) noexcept;
}  // namespace objectStore

/// An allocator over the store, for std::allocate_shared.
template <class T>
struct Recycled {
  using value_type = T;
  Recycled() = default;
  template <class U>
  Recycled(const Recycled<U>&) noexcept {}
  T* allocate(std::size_t n) {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    return static_cast<T*>(objectStore::take(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { objectStore::give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Recycled<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
