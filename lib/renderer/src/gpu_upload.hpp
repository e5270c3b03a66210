// What filling GPU buffers needs: the bytes of plain values as a buffer
// takes them, and the capacity a buffer that must grow is given.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace kelvanor::renderer {

template <typename T>
std::span<const std::uint8_t> bytes_of(std::span<const T> values) {
  static_assert(std::is_trivially_copyable_v<T>);
  return {reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes()};
}

template <typename T>
std::span<const std::uint8_t> bytes_of(const std::vector<T>& values) {
  return bytes_of(std::span<const T>(values));
}

template <typename T>
std::span<const std::uint8_t> bytes_of(const T* values, std::size_t count) {
  return bytes_of(std::span<const T>(values, count));
}

template <typename T>
std::span<const std::uint8_t> bytes_of_value(const T& value) {
  return bytes_of(std::span<const T>(&value, 1));
}

// The capacity for `needed` items: the next power of two when `capacity` is
// too small, so a buffer that grows a little each frame is rarely remade.
inline std::size_t grown(std::size_t capacity, std::size_t needed) {
  return needed > capacity ? std::bit_ceil(needed) : capacity;
}

}  // namespace kelvanor::renderer
