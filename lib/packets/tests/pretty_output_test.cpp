#include <kelvanor/packets/pretty_output.hpp>

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace kelvanor::packets::pretty_output_test {
namespace {

TEST(PrettyOutput, CharactersLeaveOutEveryNulAndEncodeUtf8) {
  const std::array<char32_t, 7> test{U'T', U'e', 0, U's', U't', 0, 0};
  EXPECT_EQ(pretty_output(std::span<const char32_t>(test)), "Test");
  const std::array<char32_t, 3> nuls{};
  EXPECT_EQ(pretty_output(std::span<const char32_t>(nuls)), "");
  // Codes 128 to 255 take two bytes; a value that is no scalar value is U+FFFD.
  const std::array<char32_t, 3> wide{0xE9, 0xD800, 0x110000};
  EXPECT_EQ(pretty_output(std::span<const char32_t>(wide)), "\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(PrettyOutput, NumberArraysRunTogetherInBrackets) {
  const std::array<std::uint16_t, 3> u16{1, 2, 30};
  EXPECT_EQ(pretty_output(std::span<const std::uint16_t>(u16)), "[1230]");
  const std::array<std::int16_t, 2> i16{-1, 5};
  EXPECT_EQ(pretty_output(std::span<const std::int16_t>(i16)), "[-15]");
  const std::array<std::int8_t, 2> i8{-128, 127};
  EXPECT_EQ(pretty_output(std::span<const std::int8_t>(i8)), "[-128127]");
  const std::array<std::uint8_t, 3> zeros{};
  EXPECT_EQ(pretty_output(std::span<const std::uint8_t>(zeros)), "[000]");
  const std::array<std::uint32_t, 2> u32{10, 2};
  const std::array<std::uint32_t, 3> other{1, 0, 2};
  EXPECT_EQ(pretty_output(std::span<const std::uint32_t>(u32)),
            pretty_output(std::span<const std::uint32_t>(other)));
  EXPECT_EQ(pretty_output(std::span<const std::int32_t>()), "[]");
}

TEST(PrettyOutput, GrowableByteListUsesTheListForm) {
  EXPECT_EQ(pretty_output(std::vector<std::uint8_t>{1, 2, 30}), "[1, 2, 30]");
  EXPECT_EQ(pretty_output(std::vector<std::uint8_t>{}), "[]");
}

}  // namespace
}  // namespace kelvanor::packets::pretty_output_test
