// An allocator whose containers leave new elements of trivial types
// uninitialised instead of zeroing them, for large buffers that their
// writer fills whole right away (a zeroed buffer of many megabytes is
// written twice, and every page of it faulted in before it is needed).
//
// Owns: `DefaultInitAllocator`. Threads: as `std::allocator`.
// Failure: as `std::allocator`. Whoever resizes such a container writes
// every new element before reading it.
#pragma once

#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kelvanor::common {

template <typename T>
class DefaultInitAllocator : public std::allocator<T> {
 public:
  using std::allocator<T>::allocator;
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U>;
  };

  DefaultInitAllocator() = default;
  template <typename U>
  explicit DefaultInitAllocator(const DefaultInitAllocator<U>& /*other*/) noexcept {}

  // Default-initialised: no value for a trivial type.
  template <typename U>
  void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(p)) U;
  }
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

template <typename T, typename U>
bool operator==(const DefaultInitAllocator<T>& /*a*/,
                const DefaultInitAllocator<U>& /*b*/) noexcept {
  return true;
}

}  // namespace kelvanor::common
