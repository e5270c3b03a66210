// Lays out binary test inputs byte by byte, little-endian, the way the
// game's files and messages store them. Test-only; not thread-safe.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kelvanor::test_support {

class FixtureWriter {
 public:
  FixtureWriter& u8(std::uint8_t v) { return put_int(v); }
  FixtureWriter& u16(std::uint16_t v) { return put_int(v); }
  FixtureWriter& u32(std::uint32_t v) { return put_int(v); }
  FixtureWriter& u64(std::uint64_t v) { return put_int(v); }
  FixtureWriter& i8(std::int8_t v) { return put_int(static_cast<std::uint8_t>(v)); }
  FixtureWriter& i16(std::int16_t v) { return put_int(static_cast<std::uint16_t>(v)); }
  FixtureWriter& i32(std::int32_t v) { return put_int(static_cast<std::uint32_t>(v)); }
  FixtureWriter& i64(std::int64_t v) { return put_int(static_cast<std::uint64_t>(v)); }
  FixtureWriter& f32(float v) { return put_int(std::bit_cast<std::uint32_t>(v)); }
  FixtureWriter& f64(double v) { return put_int(std::bit_cast<std::uint64_t>(v)); }

  FixtureWriter& bytes(std::span<const std::uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  FixtureWriter& bytes(std::initializer_list<std::uint8_t> data) {
    bytes_.insert(bytes_.end(), data.begin(), data.end());
    return *this;
  }
  // The text's bytes as they are, no terminator.
  FixtureWriter& text(std::string_view s) {
    bytes_.insert(bytes_.end(), s.begin(), s.end());
    return *this;
  }
  // A fixed-size text field: the text cut or padded with zero bytes to `size`.
  FixtureWriter& fixed_text(std::string_view s, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i)
      bytes_.push_back(i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0);
    return *this;
  }
  FixtureWriter& zeros(std::size_t count) { return fill(0, count); }
  FixtureWriter& fill(std::uint8_t value, std::size_t count) {
    bytes_.insert(bytes_.end(), count, value);
    return *this;
  }

  // Overwrites an integer already written at `offset` (a length or count
  // known only after the rest was laid out).
  template <typename T>
  FixtureWriter& patch(std::size_t offset, T value) {
    static_assert(std::is_integral_v<T>);
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      bytes_.at(offset + i) = static_cast<std::uint8_t>(u >> (8 * i));
    }
    return *this;
  }

  [[nodiscard]] std::size_t size() const { return bytes_.size(); }
  [[nodiscard]] const std::vector<std::uint8_t>& data() const { return bytes_; }
  [[nodiscard]] std::vector<std::uint8_t> take() { return std::move(bytes_); }

 private:
  template <typename U>
  FixtureWriter& put_int(U v) {
    static_assert(std::is_unsigned_v<U>);
    for (std::size_t i = 0; i < sizeof(U); ++i)
      bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace kelvanor::test_support
