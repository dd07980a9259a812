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
/// Makes sure at least `count` free blocks of `bytes` are kept, so a level that makes pieces
/// while it runs can have their storage made while it is built.
void stock(std::size_t bytes, std::size_t count);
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

/// Recycled, noting the size of the last block it handed out (on this thread): how
/// std::allocate_shared over Recycled<T> sizes its block is the library's own business, so it
/// is measured.
struct MeasuredBytes {
  static std::size_t& last() {
    thread_local std::size_t bytes = 0;
    return bytes;
  }
};
template <class T>
struct Measured {
  using value_type = T;
  Measured() = default;
  template <class U>
  Measured(const Measured<U>&) noexcept {}
  T* allocate(std::size_t n) {
    MeasuredBytes::last() = n * sizeof(T);
    return Recycled<T>{}.allocate(n);
  }
  void deallocate(T* p, std::size_t n) noexcept { Recycled<T>{}.deallocate(p, n); }
  template <class U>
  bool operator==(const Measured<U>&) const noexcept {
    return true;
  }
};

}  // namespace eng
