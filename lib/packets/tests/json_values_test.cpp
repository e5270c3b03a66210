#include "json_values.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kelvanor::packets::json::json_values_test {
namespace {

TEST(JsonValues, ParsesDecimalIntegersOfEveryWidth) {
  EXPECT_EQ(parse_decimal<std::uint8_t>("+7"), 7);
  EXPECT_EQ(parse_decimal<std::uint8_t>("0007"), 7);
  EXPECT_EQ(parse_decimal<std::uint8_t>("255"), 255);
  EXPECT_EQ(parse_decimal<std::uint8_t>("256"), std::nullopt);
  EXPECT_EQ(parse_decimal<std::int8_t>("-128"), -128);
  EXPECT_EQ(parse_decimal<std::int8_t>("-129"), std::nullopt);
  EXPECT_EQ(parse_decimal<std::int16_t>("-32768"), -32768);
  EXPECT_EQ(parse_decimal<std::int16_t>("32768"), std::nullopt);
  EXPECT_EQ(parse_decimal<std::int16_t>("-0"), 0);
  EXPECT_EQ(parse_decimal<std::uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(parse_decimal<std::uint32_t>("4294967296"), std::nullopt);
  EXPECT_EQ(parse_decimal<std::int32_t>("-2147483648"), INT32_MIN);
  EXPECT_EQ(parse_decimal<std::uint64_t>("18446744073709551615"), UINT64_MAX);
  EXPECT_EQ(parse_decimal<std::uint64_t>("18446744073709551616"), std::nullopt);
  EXPECT_EQ(parse_decimal<std::uint64_t>("99999999999999999999999"), std::nullopt);
  for (const char* bad : {"", "+", "-", "-1", "+-1", " 1", "1 ", "1a", "7.0", "1e2", "0x10"}) {
    EXPECT_EQ(parse_decimal<std::uint32_t>(bad), std::nullopt) << bad;
  }
  for (const char* bad : {"", "+", "-", "--1", "-+1", "1-"}) {
    EXPECT_EQ(parse_decimal<std::int32_t>(bad), std::nullopt) << bad;
  }
}

TEST(JsonValues, BooleansAreExactlyTrueOrFalse) {
  EXPECT_EQ(parse_bool("true"), true);
  EXPECT_EQ(parse_bool("false"), false);
  for (const char* bad : {"", "True", "1", "0", "true "}) EXPECT_EQ(parse_bool(bad), std::nullopt);
}

TEST(JsonValues, CharacterArraysAreClearedThenFilledWithCodePoints) {
  std::array<char32_t, 5> chars;
  chars.fill(U'z');
  fill_chars(chars, "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(chars, (std::array<char32_t, 5>{U'a', 233, 8364, 0, 0}));
  fill_chars(chars, "abcdefgh");
  EXPECT_EQ(chars, (std::array<char32_t, 5>{U'a', U'b', U'c', U'd', U'e'}));
  fill_chars(chars, std::string("\xFF\0\xF0\x9F\x98\x80", 6));
  EXPECT_EQ(chars, (std::array<char32_t, 5>{0xFFFD, 0, 0x1F600, 0, 0}));
}

TEST(JsonValues, PacksAndUnpacksMapCells) {
  struct Case {
    Cell cell;
    std::array<std::uint8_t, 3> bytes;
  };
  for (const Case& c :
       {Case{{150, 180, 4}, {0x25, 0x8B, 0x44}}, Case{{1023, 1023, 15}, {0xFF, 0xFF, 0xFF}},
        Case{{0, 0, 0}, {0, 0, 0}}, Case{{100, 200, 0}, {0x19, 0x0C, 0x80}}}) {
    EXPECT_EQ(pack_cell(c.cell), c.bytes);
    EXPECT_EQ(unpack_cell(c.bytes[0], c.bytes[1], c.bytes[2]), c.cell);
  }
  // Bits above the 10 of x and y and the 4 of the direction are dropped.
  EXPECT_EQ(pack_cell({1024, 5, 2}), (std::array<std::uint8_t, 3>{0x00, 0x00, 0x52}));
  EXPECT_EQ(pack_cell({65535, 65535, 65535}), (std::array<std::uint8_t, 3>{0xFF, 0xFF, 0xFF}));
}

TEST(JsonValues, TheWideFormKeepsFullSixteenBitValues) {
  EXPECT_EQ(pack_cell_wide({100, 200, 0}), (std::array<std::uint16_t, 3>{25, 6412, 3200}));
  EXPECT_EQ(pack_cell_wide({1023, 1023, 15}), (std::array<std::uint16_t, 3>{255, 65535, 16383}));
  EXPECT_EQ(pack_cell_wide({65535, 65535, 65535}),
            (std::array<std::uint16_t, 3>{16383, 65535, 65535}));
  EXPECT_EQ(unpack_cell(0x12, 0x34, 0x56), (Cell{72, 837, 6}));
  // x is kept to 16 bits after the shift.
  EXPECT_EQ(unpack_cell(0x4000, 0, 0).x, 0);
  EXPECT_EQ(unpack_cell(0, 0, 0xFFFF), (Cell{0, 4095, 15}));
}

TEST(JsonValues, ReadsACellFromItsThreeMembers) {
  auto read = [](const std::string& text) {
    auto entries = read_flat_json(text);
    EXPECT_TRUE(entries.has_value()) << text;
    return read_cell(entries ? *entries : JsonEntries{}, "dest");
  };
  EXPECT_EQ(read(R"({"dest": {"x": "+7", "y": 65535, "dir": 0}})"), (Cell{7, 65535, 0}));
  EXPECT_EQ(read(R"({"dest": {"x": 1, "y": 2, "dir": 3}, "dest": {"x": 9}})"), (Cell{1, 2, 3}));
  const std::pair<const char*, const char*> failures[] = {
      {R"({})", "Invalid value x for dest"},
      {R"({"dest": {"x": 65536, "y": 1, "dir": 1}})", "Invalid value x for dest"},
      {R"({"dest": {"x": -1, "y": 1, "dir": 1}})", "Invalid value x for dest"},
      {R"({"dest": {"x": 1, "y": null, "dir": 1}})", "Invalid value y for dest"},
      {R"({"dest": {"x": 1, "y": {}, "dir": 1}})", "Invalid value y for dest"},
      {R"({"dest": {"x": 1, "y": 1, "dir": "w"}})", "Invalid value dir for dest"},
      {R"({"dest": {"x": 1, "y": 1}})", "Invalid value dir for dest"},
      {R"({"a": {"dest": {"x": 1, "y": 1, "dir": 1}}})", "Invalid value x for dest"},
      {R"({"dest": {"x": "", "y": "bad", "dir": "bad"}})", "Invalid value x for dest"},
  };
  for (const auto& [text, error] : failures) {
    const auto cell = read(text);
    ASSERT_FALSE(cell.has_value()) << text;
    EXPECT_EQ(cell.error(), error) << text;
  }
}

}  // namespace
}  // namespace kelvanor::packets::json::json_values_test
