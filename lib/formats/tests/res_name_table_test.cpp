#include "grf_test_archive.hpp"

#include <kelvanor/formats/res_name_table.hpp>

#include <gtest/gtest.h>

#include <map>

namespace res_name_table_test {
namespace {

using kelvanor::formats::normalize;
using kelvanor::formats::ResNameTable;
using kelvanor::formats::testing::bytes_of;

std::map<std::string, std::string> pairs_of(const ResNameTable& table) {
  return {table.pairs().begin(), table.pairs().end()};
}

TEST(ResNameTable, ParsesKeyValueFields) {
  struct Case {
    const char* text;
    std::map<std::string, std::string> pairs;
  };
  const Case cases[] = {
      {"Texture\\A.BMP#texture\\b.bmp#", {{"texture/a.bmp", "texture/b.bmp"}}},
      {"a#b#c#d#trailing", {{"a", "b"}, {"c", "d"}}},
      {"a#b\nb2#c#", {{"b2", "c"}}},    // no final "#": nothing
      {"a##b#\nb2#c#", {{"b2", "c"}}},  // empty value; b is then dropped
      {"#x#\r\nk#v#", {{"k", "v"}}},    // empty key
      {"a#b#\na#second#", {{"a", "second"}}},
      {"a.bmp #b.bmp#", {{"a.bmp ", "b.bmp"}}},  // spaces belong to the field
      {"k#v", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(pairs_of(ResNameTable::parse(bytes_of(c.text))), c.pairs);
  }
  // EUC-KR text is decoded before it is split.
  const std::vector<std::uint8_t> korean = {0xB0, 0xA1, '#', 'x', '#'};
  EXPECT_EQ(pairs_of(ResNameTable::parse(korean)),
            (std::map<std::string, std::string>{{"가", "x"}}));
}

TEST(ResNameTable, ResolvesUnderTextureFirstThenData) {
  auto table = ResNameTable::parse(
      bytes_of("Texture\\A.BMP#texture\\b.bmp#\na.bmp#c.bmp#\nsprite/x.spr#sprite/y.spr#\n"
               "texture/x.bmp#texture/z.bmp#\nk.bmp #q#\n"));
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"Data\\Texture\\Texture\\A.bmp", "data/texture/texture/b.bmp"},
      {"data/texture/a.bmp", "data/texture/c.bmp"},
      {"data/sprite/x.spr", "data/sprite/y.spr"},
      {"data/texture/x.bmp", "data/texture/z.bmp"},  // found under the data/ rule
      {"sprite/x.spr", std::nullopt},                // no data/ prefix
      {"data/", std::nullopt},
      {"data/texture/k.bmp", std::nullopt},
      {"data/sprite/y.spr", std::nullopt},
  };
  for (const auto& [name, expected] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(table.resolve(name), expected);
  }
  EXPECT_EQ(ResNameTable().resolve("data/a"), std::nullopt);
}

TEST(ResNameTable, ExtendKeepsExistingKeys) {
  auto table = ResNameTable::parse(bytes_of("a#first#\n"));
  table.extend_from(ResNameTable::parse(bytes_of("a#second#\nb#other#\n")));
  EXPECT_EQ(pairs_of(table), (std::map<std::string, std::string>{{"a", "first"}, {"b", "other"}}));
  EXPECT_EQ(normalize("Data\\ÀB/C "), "data/àb/c ");
}

}  // namespace
}  // namespace res_name_table_test
