// The raw bytes of a record whose length is the same at every packet version:
// at most N bytes, kept inside the object. A list of a thousand such records
// then costs one allocation for the records and one for their raw copies,
// not one per record and per copy. It reads like the std::vector it stands
// for (size, empty, data, iteration, indexing, equality with a std::vector).
//
// A plain value; the rules of the object holding it apply. Nothing fails:
// bytes beyond N, which no read or write of the record produces, are not kept.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <span>
#include <vector>

namespace kelvanor::packets {

template <std::size_t N>
class InlineBytes {
  static_assert(N > 0 && N <= std::numeric_limits<std::uint32_t>::max());

 public:
  using value_type = std::uint8_t;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = std::uint8_t&;
  using const_reference = const std::uint8_t&;
  using pointer = std::uint8_t*;
  using const_pointer = const std::uint8_t*;
  using iterator = std::uint8_t*;
  using const_iterator = const std::uint8_t*;

  InlineBytes() = default;
  // Implicit, so that a setter takes the bytes as it took a std::vector.
  InlineBytes(std::initializer_list<std::uint8_t> bytes) { assign({bytes.begin(), bytes.size()}); }
  InlineBytes(const std::vector<std::uint8_t>& bytes) { assign(bytes); }  // NOLINT
  explicit InlineBytes(std::span<const std::uint8_t> bytes) { assign(bytes); }

  void assign(std::span<const std::uint8_t> bytes) {
    size_ = static_cast<std::uint32_t>(std::min(bytes.size(), N));
    if (size_ != 0) std::memcpy(bytes_.data(), bytes.data(), size_);
  }
  void clear() { size_ = 0; }

  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] bool empty() const { return size_ == 0; }
  [[nodiscard]] static constexpr std::size_t capacity() { return N; }
  [[nodiscard]] std::uint8_t* data() { return bytes_.data(); }
  [[nodiscard]] const std::uint8_t* data() const { return bytes_.data(); }
  [[nodiscard]] iterator begin() { return bytes_.data(); }
  [[nodiscard]] iterator end() { return bytes_.data() + size_; }
  [[nodiscard]] const_iterator begin() const { return bytes_.data(); }
  [[nodiscard]] const_iterator end() const { return bytes_.data() + size_; }
  std::uint8_t& operator[](std::size_t index) { return bytes_[index]; }
  const std::uint8_t& operator[](std::size_t index) const { return bytes_[index]; }
  std::uint8_t& front() { return bytes_[0]; }
  const std::uint8_t& front() const { return bytes_[0]; }
  std::uint8_t& back() { return bytes_[size_ - 1]; }
  const std::uint8_t& back() const { return bytes_[size_ - 1]; }

  operator std::span<const std::uint8_t>() const { return {bytes_.data(), size_}; }  // NOLINT

  friend bool operator==(const InlineBytes& a, const InlineBytes& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const InlineBytes& a, const std::vector<std::uint8_t>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  std::array<std::uint8_t, N> bytes_{};
  std::uint32_t size_ = 0;
};

}  // namespace kelvanor::packets
