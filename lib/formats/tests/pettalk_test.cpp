#include <kelvanor/formats/pettalk.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pettalk_test {
namespace {

using kelvanor::formats::PetTalkTable;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pointee;

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The stored form of a text: ASCII letters mirrored in their alphabet.
std::vector<std::uint8_t> stored(std::string_view text) {
  std::vector<std::uint8_t> out(text.begin(), text.end());
  for (auto& b : out) {
    if (b >= 'A' && b <= 'Z') b = static_cast<std::uint8_t>('A' + 'Z' - b);
    if (b >= 'a' && b <= 'z') b = static_cast<std::uint8_t>('a' + 'z' - b);
  }
  return out;
}

TEST(PetTalkTable, UndoesLetterMirroringAndNestsThreeLevels) {
  // Mirrored by hand: monster_talk_table, diruru, noting, feeding, Yum!
  const auto table = PetTalkTable::parse(
      bytes("<?xml version=\"1.0\"?>\n<nlmhgvi_gzop_gzyov>\n <wrifif>\n  <mlgrmt>\n"
            "   <uvvwrmt> Bfn! </uvvwrmt>\n  </mlgrmt>\n </wrifif>\n</nlmhgvi_gzop_gzyov>\n"));
  EXPECT_THAT(table.lines("diruru", "noting", "feeding"), Pointee(ElementsAre("Yum!")));
  EXPECT_EQ(table.lines("Diruru", "noting", "feeding"), nullptr);
  EXPECT_EQ(table.lines("diruru", "noting", "hunting"), nullptr);
  EXPECT_EQ(table.lines("diruru ", "noting", "feeding"), nullptr);
  EXPECT_EQ(table.pets().size(), 1U);
}

TEST(PetTalkTable, DecodesKoreanAfterUnmirroring) {
  // 가 (B0 A1) is left alone; the extension character 갂 (81 41) has an
  // ASCII letter as its second byte, stored mirrored as 81 5A.
  auto file = stored("<p><s><t>");
  file.insert(file.end(), {0xB0, 0xA1, 0x81, 0x5A});
  const auto tail = stored("</t></s></p>");
  file.insert(file.end(), tail.begin(), tail.end());
  EXPECT_THAT(PetTalkTable::parse(file).lines("p", "s", "t"), Pointee(ElementsAre("가갂")));
}

TEST(PetTalkTable, FollowsTheMarkup) {
  struct Case {
    const char* what;
    std::string_view text;
    std::vector<std::string> lines;  // of p/s/t
  };
  const Case cases[] = {
      {"split by an empty element",
       "<p><s><t>one<br/>two</t><t>three</t></s></p>",
       {"one", "two", "three"}},
      {"deeper text goes to the first three names",
       "<p><s><t><u>deep</u>x\n y </t></s></p>",
       {"deep", "x\n y"}},
      {"unmatched end tag closes nothing", "<p><s><t></other>kept</t></s></p>", {"kept"}},
      {"comment skipped only to its first '>'", "<p><s><t><!-- a > b -->c</t></s></p>", {"b -->c"}},
      {"text above the third level is ignored", "<p>no<s>no<t>yes</t>no</s></p>", {"yes"}},
      {"the root is never opened", "<monster_talk_table><p><s><t>a</t></s></p>", {"a"}},
      {"a '<' without '>' ends the parse", "<p><s><t>a</t><t>b<t", {"a", "b"}},
      {"an unclosed element does no harm", "<p><s><t>a<", {"a"}},
      {"an empty element opens nothing", "<p><s><t/>x</s></p>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto table = PetTalkTable::parse(stored(c.text));
    const auto* lines = table.lines("p", "s", "t");
    if (c.lines.empty()) {
      EXPECT_EQ(lines, nullptr);
    } else {
      ASSERT_NE(lines, nullptr);
      EXPECT_EQ(*lines, c.lines);
    }
  }
}

TEST(PetTalkTable, TakesTagContentAsTheName) {
  const auto table = PetTalkTable::parse(stored("<diruru id=1>< s >< t >x</t></s>"));
  EXPECT_THAT(table.lines("diruru id=1", "s", "t"), Pointee(ElementsAre("x")));
  EXPECT_THAT(PetTalkTable::parse(stored("")).pets(), IsEmpty());
}

}  // namespace
}  // namespace pettalk_test
