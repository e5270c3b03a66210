#include <kelvanor/formats/lua_table.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lua_table_test {
namespace {

namespace lt = kelvanor::formats::lua_table;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

std::span<const std::uint8_t> bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(ItemNameTable, ReadsIdNameLines) {
  struct Case {
    std::string_view file;
    lt::ItemTextTable expected;
  };
  const Case cases[] = {
      {"501#Red_Potion#\n", {{501, "Red Potion"}}},
      {"501#Red Potion", {{501, "Red Potion"}}},
      {"501#Red Potion #", {{501, "Red Potion "}}},
      {"  501#x#  \r\n", {{501, "x"}}},
      {"+501#x#", {{501, "x"}}},
      {"501#a#\n501#b#\n", {{501, "b"}}},
      {"501#\nabc#x#\n70000#x#\n-1#x#\n501 #x#\n#x#\n  //501#x#\n", {}},
      {"\t\u3000502#y#\u00A0", {{502, "y"}}},
      // A lone carriage return stays inside the line.
      {"503#a\rb#", {{503, "a\rb"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.file)));
    EXPECT_EQ(lt::parse_item_name_table(bytes(c.file)), c.expected);
  }
}

TEST(ItemNameTable, DecodesWholeFileByTheTextRule) {
  // EUC-KR: B0 A1 is 가.
  const std::vector<std::uint8_t> euc_kr = {'5', '#', 0xB0, 0xA1, '#'};
  EXPECT_EQ(lt::parse_item_name_table(euc_kr), (lt::ItemTextTable{{5, "가"}}));
  // A valid UTF-8 file keeps its byte-order mark, which is no White_Space, so
  // the first line is no id line.
  EXPECT_THAT(lt::parse_item_name_table(bytes("\xEF\xBB\xBF"
                                              "501#x#\n502#y#")),
              UnorderedElementsAre(Pair(502, "y")));
  // With an invalid byte the file is decoded through the mark, which goes.
  EXPECT_THAT(lt::parse_item_name_table(bytes("\xEF\xBB\xBF"
                                              "501#x#\n502#\xFF#")),
              UnorderedElementsAre(Pair(501, "x"), Pair(502, "\uFFFD")));
  // UTF-16 little-endian with its mark.
  const std::vector<std::uint8_t> utf16 = {0xFF, 0xFE, '7', 0, '#', 0, 'z', 0, '#', 0};
  EXPECT_EQ(lt::parse_item_name_table(utf16), (lt::ItemTextTable{{7, "z"}}));
  const std::vector<std::uint8_t> utf16be = {0xFE, 0xFF, 0, '8', 0, '#', 0xAC, 0x00, 0, '#'};
  EXPECT_EQ(lt::parse_item_name_table(utf16be), (lt::ItemTextTable{{8, "가"}}));
}

TEST(ItemResTable, KeepsUnderscores) {
  EXPECT_EQ(lt::parse_item_res_table(bytes("502#a_b#\n")), (lt::ItemTextTable{{502, "a_b"}}));
}

TEST(IdSetTable, TakesTheLeadingIdOfEachLine) {
  EXPECT_THAT(lt::parse_id_set_table(bytes("4001\n4002#anything#\n// 4003\nx#\n70000\n 4004 \n")),
              UnorderedElementsAre(4001, 4002, 4004));
}

TEST(SkillNameTable, TrimsKeyAndValue) {
  EXPECT_EQ(lt::parse_skill_name_table(bytes("NV_BASIC # Basic_Skill # \nNV_X##\nSOLO\n"
                                             "nv_basic#lower#\n")),
            (lt::SkillTextTable{{"NV_BASIC", "Basic Skill"}, {"nv_basic", "lower"}}));
}

TEST(ItemDescriptionTable, GathersLinesUnderTheLastId) {
  const auto table = lt::parse_item_description_table(
      bytes("ignored before any id#501#\nA potion.\n\n  Heals 45 HP.\n#502#\nOther\n#"));
  EXPECT_THAT(table, UnorderedElementsAre(Pair(501, ElementsAre("A potion.", "  Heals 45 HP.")),
                                          Pair(502, ElementsAre("Other"))));

  // A description that is only a number is the next id; a number above 65535
  // is text; an id that comes back gets its new lines appended; "//" means
  // nothing here; an id without visible lines gets no entry.
  const auto more =
      lt::parse_item_description_table(bytes("1#a#100#b#70000#1#\r\n// c\r\n#2# \n #3#x"));
  EXPECT_THAT(
      more, UnorderedElementsAre(Pair(1, ElementsAre("a", "// c")),
                                 Pair(100, ElementsAre("b", "70000")), Pair(3, ElementsAre("x"))));
}

TEST(SkillDescriptionTable, StartsKeysAtNamesWithUnderscore) {
  const auto table = lt::parse_skill_description_table(
      bytes("SM_BASH#\nBash\nMax Lv: 10\n#Fire Bolt_x#MAX_LEVEL#12#\n#sm_bash#y#"));
  EXPECT_THAT(table, UnorderedElementsAre(
                         Pair("SM_BASH", ElementsAre("Bash", "Max Lv: 10", "Fire Bolt_x")),
                         Pair("MAX_LEVEL", ElementsAre("12")), Pair("sm_bash", ElementsAre("y"))));
}

TEST(LevelUseSkillSpTable, ReadsBlocksEndedByAt) {
  EXPECT_THAT(lt::parse_level_use_skill_sp_table(bytes("SM_BASH#\n8#\n8#\n@\n")),
              UnorderedElementsAre(Pair("SM_BASH", ElementsAre(8, 8))));
  EXPECT_THAT(lt::parse_level_use_skill_sp_table(bytes(
                  "A_ONE#\nB_TWO#\n+5##\n-3#\n8 #\n40000#\n// 9#\nplain#\n#\n-32768\n@\n7#\n@\n")),
              UnorderedElementsAre(Pair("B_TWO", ElementsAre(5, -3, -32768))));
  // The last block closes at the end of the file; a later block replaces.
  EXPECT_THAT(lt::parse_level_use_skill_sp_table(bytes("X_Y#\n1#\n@\nX_Y#\n2#\n3#")),
              UnorderedElementsAre(Pair("X_Y", ElementsAre(2, 3))));
}

TEST(QuestTable, ReadsGroupsOfSixFields) {
  const auto table = lt::parse_questid2display(
      bytes("// header\n1000#A quest#SG_FEEL#QUE_NOIMAGE#\nLine1\nLine2#\nShort#\n"
            "  // dropped\n1001# T #i#m#s#d#\n"));
  ASSERT_EQ(table.size(), 2U);
  EXPECT_EQ(table.at(1000),
            (lt::QuestDisplay{"A quest", "SG_FEEL", "QUE_NOIMAGE", "Line1\nLine2", "Short"}));
  EXPECT_EQ(table.at(1001), (lt::QuestDisplay{"T", "i", "m", "s", "d"}));

  // A bad id skips its six fields only; five trailing fields are ignored.
  EXPECT_THAT(lt::parse_questid2display(bytes("x1000#a#b#c#d#e#2#t#i#m#s#d#3#t#i#m#s")),
              UnorderedElementsAre(Pair(2u, lt::QuestDisplay{"t", "i", "m", "s", "d"})));
}

TEST(AccessoryTable, JoinsIdAndNameTables) {
  const std::string_view ids =
      "ACCESSORY_IDs = {\n"
      "  ACCESSORY_GOGGLE = 1,\n"
      "  ACCESSORY_FLU_MASK = 2\n"
      "  -- ACCESSORY_GONE = 3,\n"
      "  ACCESSORY_ACCESSORY_BIG = 65539,,\n"
      "  ACCESSORY_HAT = 5, -- hat\n"
      "  ACCESSORY_ONLY_ID = 6,\n"
      "}\n";
  const std::string_view names =
      "AccNameTable = {\n"
      "  [ACCESSORY_IDs.ACCESSORY_GOGGLE] = \"_고글\",\n"
      "  [ACCESSORY_IDs.ACCESSORY_FLU_MASK] = \"_마스크\"\n"
      "  [ACCESSORY_IDs.ACCESSORY_BIG] = \"_big\",\n"
      "  [ACCESSORY_IDs.ACCESSORY_HAT] = \"_hat\",\n"
      "  [ACCESSORY_IDs.ACCESSORY_QUOTE] = \",\n"
      "  -- [ACCESSORY_IDs.ACCESSORY_GOGGLE] = \"_no\",\n"
      "  [ACCESSORY_IDs.ACCESSORY_ONLY_NAME] = \"_x\",\n"
      "}\n";
  EXPECT_EQ(lt::build_accessory_table(ids, names),
            (lt::ItemTextTable{{1, "_고글"}, {2, "_마스크"}, {3, "_big"}}))
      << "65539 is stored under its low 16 bits";

  // Two names on one view id: the one that sorts last wins, every time.
  EXPECT_EQ(lt::build_accessory_table("B = 1\nA = 65537\n", "[A] = \"a\"\n[B] = \"b\"\n"),
            (lt::ItemTextTable{{1, "b"}}));
  // A name that is exactly the prefix becomes empty and still joins.
  EXPECT_EQ(lt::build_accessory_table("ACCESSORY_ = 4", "[ACCESSORY_IDs.ACCESSORY_] = \"e\""),
            (lt::ItemTextTable{{4, "e"}}));
}

}  // namespace
}  // namespace lua_table_test
