// Small helpers shared by the readers of map files and static models:
// version gates, counts read from a file checked before anything is reserved
// for them, and float conversions that never hit undefined behaviour.
#pragma once

#include <kelvanor/formats/byte_cursor.hpp>
#include <kelvanor/formats/error.hpp>
#include <kelvanor/formats/primitives.hpp>

#include "format_version.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::formats::map_support {

// No single allocation driven by a file may pass this, however large the file.
inline constexpr std::uint64_t kMaxAllocationBytes = 256ull * 1024 * 1024;

// Whether version major.minor is a.b or later.
[[nodiscard]] constexpr bool version_at_least(std::uint8_t major, std::uint8_t minor,
                                              std::uint8_t a, std::uint8_t b) {
  return FormatVersion{major, minor}.at_least(a, b);
}

// A list of `count` records read from the file, each taking at least
// `min_record_bytes` of input and `element_bytes` of memory. Refused with
// `UnexpectedEof` (and the cursor moved to the end, as for any short read)
// when the remaining input cannot hold that many records, or when the list
// would pass the allocation cap. `min_record_bytes` must be at least 1 so
// that records consuming no input cannot multiply without bound.
[[nodiscard]] inline FormatResult<std::size_t> checked_count(ByteCursor& cursor,
                                                             std::uint64_t count,
                                                             std::uint64_t min_record_bytes,
                                                             std::uint64_t element_bytes) {
  const std::uint64_t per_record = min_record_bytes == 0 ? 1 : min_record_bytes;
  const bool too_many_for_input = count > cursor.remaining() / per_record;
  const bool too_large = element_bytes != 0 && count > kMaxAllocationBytes / element_bytes;
  if (too_many_for_input || too_large) {
    cursor.set_position(cursor.data().size());
    return tl::make_unexpected(FormatError::unexpected_eof());
  }
  return static_cast<std::size_t>(count);
}

// A signed count from the file: negative counts are refused like counts the
// input cannot hold.
[[nodiscard]] inline FormatResult<std::size_t> checked_count(ByteCursor& cursor, std::int64_t count,
                                                             std::uint64_t min_record_bytes,
                                                             std::uint64_t element_bytes) {
  if (count < 0) {
    cursor.set_position(cursor.data().size());
    return tl::make_unexpected(FormatError::unexpected_eof());
  }
  return checked_count(cursor, static_cast<std::uint64_t>(count), min_record_bytes, element_bytes);
}

// Truncation toward zero into a signed 32-bit integer, saturating at both
// ends, NaN giving 0 (a plain cast of an out-of-range float is undefined).
[[nodiscard]] inline std::int32_t saturating_trunc_i32(float value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
  if (value < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(value);
}

// Clamps into [lo, hi] keeping NaN as NaN. Unlike std::clamp it is defined
// for any bounds: a bound that is NaN is never crossed, and when hi < lo a
// value above hi gives hi.
[[nodiscard]] constexpr float clamp_keep_nan(float value, float lo, float hi) {
  if (value < lo) return lo;
  if (value > hi) return hi;
  return value;
}

// Reads a record field by field and keeps the first failure, so a reader can
// walk a layout straight down and check once at the end. After a failure
// every further read returns a zero value without touching the cursor.
class FieldReader {
 public:
  explicit FieldReader(ByteCursor& cursor) : cursor_(cursor) {}

  [[nodiscard]] bool ok() const { return !error_.has_value(); }
  [[nodiscard]] ByteCursor& cursor() { return cursor_; }

  std::uint8_t u8() { return take(&ByteCursor::read_u8); }
  std::uint16_t u16() { return take(&ByteCursor::read_u16); }
  std::int16_t i16() { return take(&ByteCursor::read_i16); }
  std::uint32_t u32() { return take(&ByteCursor::read_u32); }
  std::int32_t i32() { return take(&ByteCursor::read_i32); }
  float f32() { return take(&ByteCursor::read_f32); }
  Vec3 vec3() { return ok() ? keep(read_vec3(cursor_)) : Vec3{}; }
  std::string text(std::size_t length) {
    return ok() ? keep(read_string(cursor_, length)) : std::string{};
  }
  std::string length_text() { return ok() ? keep(read_length_string(cursor_)) : std::string{}; }
  void skip(std::size_t count) {
    if (!ok()) return;
    if (auto r = cursor_.skip(count); !r) error_ = r.error();
  }

  // A count from the file checked as `checked_count` does; 0 after a failure.
  std::size_t count(std::uint64_t value, std::uint64_t min_record_bytes,
                    std::uint64_t element_bytes) {
    if (!ok()) return 0;
    return keep(checked_count(cursor_, value, min_record_bytes, element_bytes));
  }

  // Records a failure that came from elsewhere (a nested parser).
  void fail(const FormatError& error) {
    if (ok()) error_ = error;
  }
  // Takes the value of a nested parser, keeping its failure.
  template <typename T>
  T keep(FormatResult<T>&& result) {
    if (result) return std::move(*result);
    fail(result.error());
    return T{};
  }

  template <typename T>
  FormatResult<T> finish(T value) {
    if (error_) return tl::make_unexpected(*error_);
    return value;
  }

 private:
  template <typename T>
  T take(FormatResult<T> (ByteCursor::*read)()) {
    if (!ok()) return T{};
    return keep((cursor_.*read)());
  }

  ByteCursor& cursor_;
  std::optional<FormatError> error_;
};

}  // namespace kelvanor::formats::map_support
