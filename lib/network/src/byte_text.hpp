// The two ways trace lines print bytes: a list "[0a, ff, 00]" and a run
// "0a ff 00". Internal to the network library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kelvanor::network {

inline void append_hex(std::string& out, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789abcdef";
  out += kDigits[byte >> 4];
  out += kDigits[byte & 0x0f];
}

// "[0a, ff, 00]"; a byte for which `hidden(index)` holds prints as "**".
template <class Hidden>
std::string byte_list(std::span<const std::uint8_t> bytes, Hidden hidden) {
  std::string out = "[";
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ", ";
    if (hidden(i)) {
      out += "**";
    } else {
      append_hex(out, bytes[i]);
    }
  }
  out += ']';
  return out;
}

inline std::string byte_list(std::span<const std::uint8_t> bytes) {
  return byte_list(bytes, [](std::size_t) { return false; });
}

// "0a ff 00".
inline std::string byte_run(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) out += ' ';
    append_hex(out, bytes[i]);
  }
  return out;
}

}  // namespace kelvanor::network
