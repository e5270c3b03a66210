#include <kelvanor/formats/euc_kr.hpp>
#include <kelvanor/formats/transparency.hpp>
#include <kelvanor/formats/zlib.hpp>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace zlib_test {
namespace {

using kelvanor::formats::zlib_compress;
using kelvanor::formats::zlib_decompress;
using kelvanor::formats::lua_table::decode_euc_kr;
using Bytes = std::vector<std::uint8_t>;

TEST(DecodeEucKr, PicksTheEncodingOfAWholeFile) {
  struct Case {
    Bytes bytes;
    std::string text;
  };
  const Case cases[] = {
      {{'a', 'b', 0, 'c'}, std::string("ab\0c", 4)},  // nothing is cut at a zero byte
      {{0xEA, 0xB0, 0x80}, "가"},                     // valid UTF-8 stays UTF-8
      {{0xEF, 0xBB, 0xBF, 'x'}, "\uFEFFx"},           // the mark stays in valid UTF-8
      {{0xEF, 0xBB, 0xBF, 'x', 0xFF}, "x\uFFFD"},     // marked UTF-8 with a bad byte
      {{0xB0, 0xA1}, "가"},
      {{0xFF, 0xFE, 0x41, 0x00}, "A"},
      {{0xFF, 0xFE}, ""},
      {{0xFE, 0xFF, 0xAC, 0x00, 0xD8, 0x00}, "가\uFFFD"},  // lone surrogate
      {{0x80}, "\uFFFD"},
      {{0xB0, 0xA1, 0x80, 'z'}, "가\uFFFDz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_euc_kr(c.bytes), c.text);
  }
}

TEST(Zlib, RoundTripsAndRejectsWhatIsNotAStream) {
  Bytes input(100000);
  for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<std::uint8_t>(i * 7 % 251);
  const auto stream = zlib_compress(input);
  ASSERT_FALSE(stream.empty());
  EXPECT_EQ(stream[0], 0x78);
  EXPECT_EQ(zlib_decompress(stream), input);

  // The empty input at level 6, byte for byte.
  EXPECT_EQ(zlib_compress({}), (Bytes{0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}));
  EXPECT_EQ(zlib_decompress(zlib_compress({})), Bytes{});

  Bytes with_tail = stream;
  with_tail.insert(with_tail.end(), {1, 2, 3});
  EXPECT_EQ(zlib_decompress(with_tail), input);

  EXPECT_EQ(zlib_decompress(Bytes{'h', 'e', 'l', 'l', 'o'}), std::nullopt);
  EXPECT_EQ(zlib_decompress(Bytes(stream.begin(), stream.end() - 10)), std::nullopt);
  Bytes corrupt = stream;
  corrupt[stream.size() / 2] ^= 0xFF;
  EXPECT_EQ(zlib_decompress(corrupt), std::nullopt);
}

TEST(Zlib, OutputLimit) {
  const Bytes input(5000, 'x');
  const auto stream = zlib_compress(input);
  EXPECT_EQ(zlib_decompress(stream, 5000), input);
  EXPECT_EQ(zlib_decompress(stream, 4999), std::nullopt);
  EXPECT_EQ(zlib_decompress(zlib_compress({}), 0), Bytes{});
  // A bomb: 64 MiB of zeros refused at a small limit without inflating it all.
  const auto bomb = zlib_compress(Bytes(std::size_t{64} << 20, 0));
  EXPECT_EQ(zlib_decompress(bomb, 1 << 20), std::nullopt);
}

TEST(MagentaTransparency, KeysNearMagentaOnly) {
  std::vector<std::uint8_t> pixels = {
      248, 7, 248, 255,  // keyed
      255, 0, 255, 9,    // keyed, whatever the alpha
      247, 0, 255, 255,  // red too low
      255, 8, 255, 255,  // green too high
      255, 0, 247, 255,  // blue too low
  };
  kelvanor::formats::apply_magenta_transparency(pixels);
  const std::vector<std::uint8_t> expected = {
      0, 0, 0, 0, 0, 0, 0, 0, 247, 0, 255, 255, 255, 8, 255, 255, 255, 0, 247, 255,
  };
  EXPECT_EQ(pixels, expected);

  std::array<std::uint8_t, 6> partial = {255, 0, 255, 255, 255, 0};
  kelvanor::formats::apply_magenta_transparency(partial);
  EXPECT_EQ(partial, (std::array<std::uint8_t, 6>{0, 0, 0, 0, 255, 0}));
}

}  // namespace
}  // namespace zlib_test
