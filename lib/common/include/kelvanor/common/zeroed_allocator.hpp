// An allocator of trivial values whose storage the system hands out zeroed:
// a container's new elements in storage it was just given are zero without
// being written (a container grown again within storage it already wrote
// keeps those bytes: size it once, from empty), and a page of
// a large buffer is faulted in only when something is written to it. For
// large, mostly empty buffers (a picture of which a third is drawn on):
// clearing one would touch, and make resident, every page of it.
//
// Owns: `ZeroedAllocator`. Threads: any.
// Failure: `std::bad_alloc` when the system has no memory to give.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <type_traits>
#include <utility>

namespace kelvanor::common {

template <typename T>
class ZeroedAllocator {
  static_assert(std::is_trivial_v<T>, "only values that zero bytes make");

 public:
  using value_type = T;
  // From this size on, storage comes from its own mapping of zero pages;
  // below it from `calloc`.
  static constexpr std::size_t kMappedBytes = std::size_t{1} << 20;

  ZeroedAllocator() = default;
  template <typename U>
  explicit ZeroedAllocator(const ZeroedAllocator<U>& /*other*/) noexcept {}

  [[nodiscard]] T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(T);
    void* p = nullptr;
    if (bytes >= kMappedBytes) {
      p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (p == MAP_FAILED) throw std::bad_alloc();
    } else {
      p = std::calloc(n == 0 ? 1 : n, sizeof(T));
      if (p == nullptr) throw std::bad_alloc();
    }
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (n * sizeof(T) >= kMappedBytes) {
      ::munmap(p, n * sizeof(T));
    } else {
      std::free(p);
    }
  }

  // A new element keeps the byte its storage holds: zero in fresh storage.
  template <typename U>
  void construct(U* /*p*/) noexcept {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  friend bool operator==(const ZeroedAllocator& /*a*/, const ZeroedAllocator<U>& /*b*/) noexcept {
    return true;
  }
};

}  // namespace kelvanor::common
