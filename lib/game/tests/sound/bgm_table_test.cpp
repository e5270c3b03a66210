#include <kelvanor/game/sound/bgm_table.hpp>

#include <gtest/gtest.h>

namespace {

using kelvanor::game::sound::bgm_table::Mp3NameTable;
using kelvanor::game::sound::bgm_table::parse_mp3_name_table;

TEST(Mp3NameTable, LinesOfTheTable) {
  struct Case {
    const char* text;
    Mp3NameTable expected;
  };
  const Case cases[] = {
      {"PRT.RSW#bgm/08.mp3#", {{"prt.rsw", "08.mp3"}}},
      {"PRT.RSW#bgm\\08.mp3#", {{"prt.rsw", "08.mp3"}}},
      {"//prt.rsw#bgm/08.mp3#", {}},
      {"prt.rsw#", {}},
      {"prt.rsw", {}},
      {"prt.rsw#bgm/08.mp3", {{"prt.rsw", "08.mp3"}}},
      {"prt.rsw#08.mp3#ignored#too", {{"prt.rsw", "08.mp3"}}},
      {"  prt.rsw  #  a\\b/c\\08.mp3 #\r\n", {{"prt.rsw", "08.mp3"}}},
      {"#bgm/08.mp3#", {}},
      {"prt.rsw#  #", {}},
      {"prt.rsw#bgm/#", {{"prt.rsw", ""}}},
      {"", {}},
      {"\n\r\n   \n", {}},
      {"ÄRT.RSW#x.mp3#", {{"Ärt.rsw", "x.mp3"}}},  // ASCII letters only
  };
  for (const auto& c : cases) EXPECT_EQ(parse_mp3_name_table(c.text), c.expected) << c.text;
}

TEST(Mp3NameTable, LaterLinesReplaceEarlierOnes) {
  const auto table = parse_mp3_name_table(
      "// music of the maps\r\n"
      "prt.rsw#bgm\\08.mp3#\r\n"
      "alb.rsw#bgm\\01.mp3#\r\n"
      "\r\n"
      "PRT.rsw#bgm\\12.mp3#\n"
      "gef.rsw#bgm\\13.mp3#");
  EXPECT_EQ(table,
            (Mp3NameTable{{"prt.rsw", "12.mp3"}, {"alb.rsw", "01.mp3"}, {"gef.rsw", "13.mp3"}}));
}

}  // namespace
