#include <kelvanor/formats/fog_table.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace fog_table_test {
namespace {

using kelvanor::formats::FogEntry;
using kelvanor::formats::FogTable;
using kelvanor::formats::FormatError;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

FogTable parse(std::string_view text) {
  auto table = FogTable::parse(bytes(text));
  EXPECT_TRUE(table) << table.error().to_string();
  return table ? std::move(*table) : FogTable{};
}

const FogEntry kGrey{0.1F, 0.9F, {128.0F / 255.0F, 128.0F / 255.0F, 128.0F / 255.0F}, 0.2F};

TEST(FogTable, ReadsGroupsOfFiveTokens) {
  const std::string_view layouts[] = {
      "vudirivi.rsw#0.1#0.9#0x808080#0.2#\n",
      "vudirivi.rsw#\r\n0.1#\r\n0.9#\r\n0x808080#\r\n0.2#",
      "  // comment line\n vudirivi.rsw # 0.1 ## 0.9#\n\n0xff808080#0.2",
      "vudirivi.rsw#0.1#0.9#808080#0.2#x.rsw#1#2#3#",
      "vudirivi.rsw#0.1#0.9#+808080#0.2#",
      "vudirivi.rsw#0.1#0.9#0X808080#0.2#",
  };
  for (const auto text : layouts) {
    SCOPED_TRACE(std::string(text));
    const auto table = parse(text);
    EXPECT_EQ(table.size(), 1U);
    EXPECT_EQ(table.get("vudirivi.rsw"), kGrey);
  }
}

TEST(FogTable, SplitsColourChannels) {
  const auto table = parse("a#0#1#0x12345678#1#b#0#1#0#1#");
  const auto a = table.get("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->color, (std::array<float, 3>{0x34 / 255.0F, 0x56 / 255.0F, 0x78 / 255.0F}));
  EXPECT_EQ(table.get("b")->color, (std::array<float, 3>{0, 0, 0}));
}

TEST(FogTable, LooksNamesUpInAsciiLowerCase) {
  const auto table = parse("Vudirivi.RSW#0.1#0.9#0x808080#0.2#");
  EXPECT_EQ(table.get("vudirivi.rsw"), kGrey);
  EXPECT_EQ(table.get("VUDIRIVI.rsw"), kGrey);
  EXPECT_FALSE(table.get("vudirivi"));
  EXPECT_FALSE(table.get("vudirivi.rsw "));
}

TEST(FogTable, SkipsGroupsThatDoNotRead) {
  // Each bad group is skipped and the next one still starts five tokens on.
  const std::string_view bad_values[] = {
      "0x", "-1", "0xzz", "+", "0x+", "1 2", "10000000000000000000"};
  for (const auto bad : bad_values) {
    SCOPED_TRACE(std::string(bad));
    const auto table =
        parse(std::string("bad.rsw#0#1#") + std::string(bad) + "#1#good.rsw#0.1#0.9#808080#0.2#");
    EXPECT_FALSE(table.get("bad.rsw"));
    EXPECT_EQ(table.get("good.rsw"), kGrey);
  }
  const auto far_abc = parse("a.rsw#0#abc#0#0#b.rsw#1#2#3#4#");
  EXPECT_FALSE(far_abc.get("a.rsw"));
  EXPECT_TRUE(far_abc.get("b.rsw"));
  // One missing field shifts every later group.
  const auto shifted = parse("a.rsw#0#1#0#b.rsw#1#2#3#4#c.rsw#");
  EXPECT_EQ(shifted.size(), 0U);
  EXPECT_EQ(parse("a.rsw#0#1#0#").size(), 0U);
  // A piece starting "//" inside a line is an ordinary token.
  EXPECT_TRUE(parse("a.rsw#//#1#0#0#b.rsw#1#2#3#4#").get("b.rsw"));
  EXPECT_FALSE(parse("a.rsw#//#1#0#0#b.rsw#1#2#3#4#").get("a.rsw"));
}

TEST(FogTable, ReadsDecimalFloats) {
  struct Case {
    const char* text;
    float value;
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"1", 1.0F},          {"+1.5", 1.5F},
      {"-.5", -0.5F},       {"5.", 5.0F},
      {"1e3", 1000.0F},     {"2.5E-1", 0.25F},
      {"1e+2", 100.0F},     {"0.1", 0.1F},
      {"inf", inf},         {"-Infinity", -inf},
      {"1e50", inf},        {"-1e99999999999", -inf},
      {"1e-50", 0.0F},      {"0e999", 0.0F},
      {"000123.4", 123.4F}, {"16777217", 16777216.0F},  // rounded to the nearest float
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto table = parse(std::string("m#") + c.text + "#1#0#1#");
    ASSERT_TRUE(table.get("m"));
    EXPECT_EQ(table.get("m")->near, c.value);
  }
  const auto nan = parse("m#NaN#1#0#1#").get("m");
  ASSERT_TRUE(nan);
  EXPECT_TRUE(std::isnan(nan->near));
  for (const char* bad : {".", "e5", "1e", "1e+", "0x10", "1.2.3", "--1", "nan(1)", "in", "1f"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(parse(std::string("m#") + bad + "#1#0#1#").get("m"));
  }
}

TEST(FogTable, RefusesAFileThatIsNotUtf8) {
  auto file = bytes("a.rsw#0#1#0#1#\n// ");
  file.push_back(0xB0);  // an EUC-KR comment
  file.push_back(0xA1);
  const auto table = FogTable::parse(file);
  ASSERT_FALSE(table);
  EXPECT_EQ(table.error(), FormatError::invalid_string());
}

}  // namespace
}  // namespace fog_table_test
