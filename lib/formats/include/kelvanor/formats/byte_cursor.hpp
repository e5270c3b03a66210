// The read position over a byte buffer, with which every binary reader of
// the game's formats reads little-endian integers and floats.
//
// The bytes are borrowed for the duration of a parse. A read for which too
// few bytes remain fails with `FormatError::UnexpectedEof` and moves the
// position to the end of the buffer; nothing of the partial data is used.
// One cursor belongs to one parse on one thread.
#pragma once

#include <kelvanor/formats/error.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

namespace kelvanor::formats {

class ByteCursor {
 public:
  explicit ByteCursor(std::span<const std::uint8_t> data) : data_(data) {}

  [[nodiscard]] std::span<const std::uint8_t> data() const { return data_; }
  [[nodiscard]] std::uint64_t position() const { return position_; }
  // The position may be set past the end; then nothing is left to read.
  void set_position(std::uint64_t position) { position_ = position; }
  [[nodiscard]] std::size_t remaining() const {
    return position_ >= data_.size() ? 0 : data_.size() - static_cast<std::size_t>(position_);
  }
  [[nodiscard]] bool at_end() const { return remaining() == 0; }

  // The next `count` bytes, without copying; the position moves past them.
  FormatResult<std::span<const std::uint8_t>> read_bytes(std::size_t count) {
    if (remaining() < count) return fail<std::span<const std::uint8_t>>();
    auto out = data_.subspan(static_cast<std::size_t>(position_), count);
    position_ += count;
    return out;
  }
  // Moves past `count` bytes (the same rule as a read of that many).
  FormatResult<void> skip(std::size_t count) {
    if (remaining() < count) return fail<void>();
    position_ += count;
    return {};
  }
  // Copies exactly `out.size()` bytes.
  FormatResult<void> read_into(std::span<std::uint8_t> out) {
    auto bytes = read_bytes(out.size());
    if (!bytes) return tl::make_unexpected(bytes.error());
    if (!out.empty()) std::memcpy(out.data(), bytes->data(), out.size());
    return {};
  }

  FormatResult<std::uint8_t> read_u8() { return read_le<std::uint8_t>(); }
  FormatResult<std::uint16_t> read_u16() { return read_le<std::uint16_t>(); }
  FormatResult<std::uint32_t> read_u32() { return read_le<std::uint32_t>(); }
  FormatResult<std::uint64_t> read_u64() { return read_le<std::uint64_t>(); }
  FormatResult<std::int8_t> read_i8() { return read_le<std::int8_t>(); }
  FormatResult<std::int16_t> read_i16() { return read_le<std::int16_t>(); }
  FormatResult<std::int32_t> read_i32() { return read_le<std::int32_t>(); }
  FormatResult<std::int64_t> read_i64() { return read_le<std::int64_t>(); }
  FormatResult<float> read_f32() {
    auto bits = read_le<std::uint32_t>();
    if (!bits) return tl::make_unexpected(bits.error());
    return std::bit_cast<float>(*bits);
  }
  FormatResult<double> read_f64() {
    auto bits = read_le<std::uint64_t>();
    if (!bits) return tl::make_unexpected(bits.error());
    return std::bit_cast<double>(*bits);
  }

  // Any integer type, little-endian.
  template <typename T>
  FormatResult<T> read_le() {
    static_assert(std::is_integral_v<T>);
    if (remaining() < sizeof(T)) return fail<T>();
    const auto* p = data_.data() + position_;
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      value |= static_cast<std::make_unsigned_t<T>>(static_cast<std::make_unsigned_t<T>>(p[i])
                                                    << (8 * i));
    }
    position_ += sizeof(T);
    return static_cast<T>(value);
  }

 private:
  template <typename T>
  tl::expected<T, FormatError> fail() {
    position_ = data_.size();
    return tl::make_unexpected(FormatError::unexpected_eof());
  }

  std::span<const std::uint8_t> data_;
  std::uint64_t position_ = 0;
};

}  // namespace kelvanor::formats
