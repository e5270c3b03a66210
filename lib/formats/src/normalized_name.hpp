// The normalised form of a name for one lookup, kept on the stack for the
// common case (short ASCII names) so that a lookup allocates nothing.
#pragma once

#include "grf_table.hpp"

#include <kelvanor/formats/grf.hpp>
#include <kelvanor/formats/res_name_table.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::formats::grf::detail {

class NormalizedName {
 public:
  // A name as a caller writes it (UTF-8).
  explicit NormalizedName(std::string_view name) {
    if (!take_ascii(name)) {
      heap_ = normalize(name);
      view_ = heap_;
    }
  }
  // An entry name's bytes as an archive table stores them. ASCII reads the
  // same in every encoding the table may use, and no byte-order mark is
  // ASCII.
  explicit NormalizedName(std::span<const std::uint8_t> stored) {
    const std::string_view bytes(reinterpret_cast<const char*>(stored.data()), stored.size());
    if (!take_ascii(bytes)) {
      heap_ = decode_entry_name(stored);
      view_ = heap_;
    }
  }
  NormalizedName(const NormalizedName&) = delete;
  NormalizedName& operator=(const NormalizedName&) = delete;

  [[nodiscard]] std::string_view view() const { return view_; }
  [[nodiscard]] std::uint64_t hash() const { return GrfTable::hash(view_); }

 private:
  // Lower-cases a short ASCII name into the inline buffer, eight bytes at
  // a time; false for any other name.
  bool take_ascii(std::string_view name) {
    if (name.size() > inline_.size()) return false;
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    const std::size_t size = name.size();
    for (std::size_t at = 0; at < size; at += 8) {
      // The tail word is padded with zero bytes, which stay zero. A name of
      // eight bytes or more reads its tail as the word ending at its end,
      // shifted down (little-endian: the first bytes are the low ones).
      std::uint64_t w = 0;
      if (at + 8 <= size) {
        std::memcpy(&w, name.data() + at, 8);
      } else if (size >= 8) {
        std::memcpy(&w, name.data() + size - 8, 8);
        w >>= 8 * (at + 8 - size);
      } else {
        for (std::size_t i = 0; i < size; ++i) {
          w |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
        }
      }
      if ((w & kHigh) != 0) return false;
      // Every byte is below 0x80, so no sum below carries into the next.
      const std::uint64_t at_least_a = w + (0x80 - 'A') * kOnes;
      const std::uint64_t above_z = w + (0x80 - 'Z' - 1) * kOnes;
      const std::uint64_t upper = at_least_a & ~above_z & kHigh;
      w |= upper >> 2;  // 0x80 >> 2 is the case bit 0x20
      // A byte is a backslash when it is zero after the xor.
      const std::uint64_t x = w ^ ('\\' * kOnes);
      const std::uint64_t nonzero = ((x & ~kHigh) + ~kHigh) | x;
      const std::uint64_t backslash = ~nonzero & kHigh;
      w ^= (backslash >> 7) * ('\\' ^ '/');
      std::memcpy(inline_.data() + at, &w, 8);
    }
    view_ = std::string_view(inline_.data(), name.size());
    return true;
  }

  // Whole words are written: the size is a multiple of eight.
  std::array<char, 240> inline_;
  static_assert(std::endian::native == std::endian::little, "the tail word is read little-endian");
  std::string heap_;
  std::string_view view_;
};

}  // namespace kelvanor::formats::grf::detail
