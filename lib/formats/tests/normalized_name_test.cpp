#include "normalized_name.hpp"

#include <kelvanor/formats/res_name_table.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace normalized_name_test {
namespace {

using kelvanor::formats::normalize;
using kelvanor::formats::grf::detail::decode_entry_name;
using kelvanor::formats::grf::detail::NormalizedName;

// Lookups lower-case short ASCII names word by word: every byte value at
// every place of a word, and every length around the word and buffer
// sizes, must read as the general rule reads it.
TEST(NormalizedName, AsciiNamesReadAsTheGeneralRule) {
  const std::vector<std::size_t> lengths = {0, 1, 7, 8, 9, 15, 16, 17, 239, 240, 241};
  for (const std::size_t length : lengths) {
    for (int byte = 1; byte < 0x80; ++byte) {
      for (const std::size_t place : {std::size_t{0}, length / 2, length - 1}) {
        if (length == 0) continue;
        std::string name(length, 'K');
        name[place] = static_cast<char>(byte);
        const NormalizedName normalized(name);
        ASSERT_EQ(normalized.view(), normalize(name)) << "length " << length << " byte " << byte;
        const std::span<const std::uint8_t> stored(
            reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
        ASSERT_EQ(NormalizedName(stored).view(), decode_entry_name(stored));
      }
    }
  }
  EXPECT_EQ(NormalizedName(std::string_view()).view(), "");
}

// A byte at or above 0x80 anywhere leaves the fast path: the caller's text
// is UTF-8, a stored name EUC-KR (or marked by its byte-order mark).
TEST(NormalizedName, OtherNamesTakeTheirEncoding) {
  EXPECT_EQ(NormalizedName(std::string_view("DATA\\\xC3\x89T\xC3\x89.TXT")).view(),
            "data/\xC3\xA9t\xC3\xA9.txt");
  const std::vector<std::uint8_t> euc_kr = {'D', '\\', 0xC0, 0xAF, 'A', '.', 'B', 'M', 'P'};
  EXPECT_EQ(NormalizedName(std::span<const std::uint8_t>(euc_kr)).view(),
            "d/\xEC\x9C\xA0"
            "a.bmp");
  const std::vector<std::uint8_t> utf8_marked = {0xEF, 0xBB, 0xBF, 'A', '\\', 'B'};
  EXPECT_EQ(NormalizedName(std::span<const std::uint8_t>(utf8_marked)).view(), "a/b");
}

}  // namespace
}  // namespace normalized_name_test
