// The version gate of the game's binary formats. Readers refuse no version:
// each optional field is read exactly when its gate holds.
#pragma once

#include <cstdint>

namespace kelvanor::formats {

struct FormatVersion {
  std::uint8_t major;
  std::uint8_t minor;

  // "From version a.b": a later major, or the same major and a minor of b or
  // more.
  [[nodiscard]] constexpr bool at_least(std::uint8_t a, std::uint8_t b) const {
    return major > a || (major == a && minor >= b);
  }
};

}  // namespace kelvanor::formats
