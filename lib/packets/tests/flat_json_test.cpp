#include <kelvanor/packets/flat_json.hpp>

#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kelvanor::packets::flat_json_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

JsonEntries read_ok(std::string_view text) {
  auto entries = read_flat_json(text);
  EXPECT_TRUE(entries.has_value()) << text << ": " << entries.error();
  return entries ? *entries : JsonEntries{};
}

// "path=value" per entry ("path" alone without a value text).
std::vector<std::string> summary(const JsonEntries& entries) {
  std::vector<std::string> out;
  for (const JsonEntry& e : entries) out.push_back(e.key_path + (e.value ? "=" + *e.value : ""));
  return out;
}

TEST(FlatJson, DeliversEveryValueInDocumentOrderWithKeyPaths) {
  const JsonEntries entries =
      read_ok(R"({"packet_id": "0x6400", "dest": {"x": 1, "y": 2}, "list": [10, [20]], )"
              R"("b": true, "f": false, "n": null})");
  EXPECT_THAT(
      summary(entries),
      ::testing::ElementsAre("", "/packet_id=0x6400", "/dest", "/dest/x=1", "/dest/y=2", "/list",
                             "/list/0=10", "/list/1", "/list/1/0=20", "/b=true", "/f=false", "/n"));
  ASSERT_EQ(entries.size(), 12u);
  EXPECT_EQ(entries[0].kind, JsonKind::Object);
  EXPECT_EQ(entries[0].depth, 1);
  EXPECT_EQ(entries[1].kind, JsonKind::String);
  EXPECT_EQ(entries[1].position, 14u);
  EXPECT_EQ(entries[1].depth, 2);
  EXPECT_EQ(entries[2].kind, JsonKind::Object);
  EXPECT_EQ(entries[2].column, 1u);
  EXPECT_EQ(entries[4].kind, JsonKind::Number);
  EXPECT_EQ(entries[4].column, 1u);
  EXPECT_EQ(entries[4].depth, 3);
  EXPECT_EQ(entries[7].kind, JsonKind::Array);
  EXPECT_EQ(entries[8].depth, 4);
  EXPECT_EQ(entries[9].kind, JsonKind::Boolean);
  EXPECT_EQ(entries[11].kind, JsonKind::Null);
}

TEST(FlatJson, ArrayElementsTakeAnIndexSoATopLevelArrayHasNoMembers) {
  const JsonEntries entries = read_ok(R"([{"packet_id": "0x6400"}, "0x6400"])");
  EXPECT_THAT(summary(entries),
              ::testing::ElementsAre("", "/0", "/0/packet_id=0x6400", "/1=0x6400"));
  EXPECT_EQ(find_json_entry(entries, "/packet_id"), nullptr);
}

TEST(FlatJson, FindReturnsTheFirstEntryOfAnExactPath) {
  const JsonEntries entries = read_ok(R"({"a": {"id": 3}, "id": 1, "id": 2, "idx": 4})");
  const JsonEntry* id = find_json_entry(entries, "/id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(id->value, "1");
  EXPECT_EQ(find_json_entry(entries, "/i"), nullptr);
}

TEST(FlatJson, NumbersKeepTheirTextAsWritten) {
  const JsonEntries entries = read_ok("[-0.50E+07, 1e2, 0, -0, 18446744073709551616, 7.0]");
  EXPECT_THAT(summary(entries),
              ::testing::ElementsAre("", "/0=-0.50E+07", "/1=1e2", "/2=0", "/3=-0",
                                     "/4=18446744073709551616", "/5=7.0"));
}

TEST(FlatJson, DecodesStandardEscapesAndKeepsOtherBackslashes) {
  const std::vector<std::tuple<std::string, std::string>> cases = {
      {R"(a\"b)", "a\"b"},
      {R"(\\)", "\\"},
      {R"(\/)", "/"},
      {R"(\b\f\n\r\t)", "\b\f\n\r\t"},
      {R"(\u00e9\u00E9)", "\xC3\xA9\xC3\xA9"},
      {R"(\u0000x)", std::string("\0x", 2)},
      {R"(\ud83d\ude00)", "\xF0\x9F\x98\x80"},
      {R"(\uD83D\uDE00)", "\xF0\x9F\x98\x80"},
      {R"(\ud83d)", "\xEF\xBF\xBD"},
      {R"(\ude00)", "\xEF\xBF\xBD"},
      {R"(\ud83dx)", "\xEF\xBF\xBDx"},
      {R"(\ud83d\u0041)",
       "\xEF\xBF\xBD"
       "A"},
      {R"(\x\')", R"(\x\')"},
      {R"(\u12)", R"(\u12)"},
      {R"(\u12g4)", R"(\u12g4)"},
      {"raw\x01\ttab\xC3\xA9", "raw\x01\ttab\xC3\xA9"},
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& [written, decoded] : cases) {
    const JsonEntries entries = read_ok("[\"" + written + "\"]");
    ASSERT_EQ(entries.size(), 2u) << written;
    EXPECT_EQ(entries[1].value, decoded) << written;
  }
}

TEST(FlatJson, MemberNamesAreDecodedToo) {
  const JsonEntries entries = read_ok(R"({"p\u0061cket_id": "0x6400", "q\"": 1})");
  EXPECT_THAT(summary(entries), ::testing::ElementsAre("", "/packet_id=0x6400", "/q\"=1"));
}

TEST(FlatJson, RefusesMalformedText) {
  const std::vector<std::tuple<std::string, std::string>> cases = {
      {"", "invalid JSON at byte 0: the text is empty"},
      {" \n", "invalid JSON at byte 2: the text is empty"},
      {"5", "invalid JSON at byte 0: expected an object or an array"},
      {"\"x\"", "invalid JSON at byte 0: expected an object or an array"},
      {"{", "invalid JSON at byte 1: unterminated object"},
      {"[1", "invalid JSON at byte 2: unterminated array"},
      {"{\"a\"}", "invalid JSON at byte 4: expected ':' after a member name"},
      {"{\"a\":}", "invalid JSON at byte 5: expected a value"},
      {"{a:1}", "invalid JSON at byte 1: expected a member name"},
      {"[1,]", "invalid JSON at byte 3: expected a value"},
      {"{\"a\":1,}", "invalid JSON at byte 7: expected a member name"},
      {"[1 2]", "invalid JSON at byte 3: expected ',' or ']' after an element"},
      {"{\"a\":1 \"b\":2}", "invalid JSON at byte 7: expected ',' or '}' after a member"},
      {"{} x", "invalid JSON at byte 3: unexpected text after the end of the document"},
      {"[01]", "invalid JSON at byte 2: expected ',' or ']' after an element"},
      {"[-]", "invalid JSON at byte 2: expected a digit"},
      {"[1.]", "invalid JSON at byte 3: expected a digit after '.'"},
      {"[1e]", "invalid JSON at byte 3: expected a digit in the exponent"},
      {"[+1]", "invalid JSON at byte 1: expected a value"},
      {"[tru]", "invalid JSON at byte 1: expected a value"},
      {"[\"abc", "invalid JSON at byte 5: unterminated string"},
      {"[\"a\\", "invalid JSON at byte 3: unterminated string"},
      {"[\"\xFF\"]", "invalid JSON at byte 2: invalid UTF-8 in a string"},
      {"[\"\xC3\"]", "invalid JSON at byte 2: invalid UTF-8 in a string"},
      {"[\"\xC0\xAF\"]", "invalid JSON at byte 2: invalid UTF-8 in a string"},
      {"[\"\xED\xA0\x80\"]", "invalid JSON at byte 2: invalid UTF-8 in a string"},
      {"{\"\xF5\":1}", "invalid JSON at byte 2: invalid UTF-8 in a string"},
  };
  for (const auto& [text, error] : cases) {
    const auto entries = read_flat_json(text);
    ASSERT_FALSE(entries.has_value()) << text;
    EXPECT_EQ(entries.error(), error) << text;
  }
}

TEST(FlatJson, ValuesBelowTheDepthLimitAreCheckedButNotDelivered) {
  // Twelve nested arrays: the root is at depth 1, the tenth array is the last
  // value delivered and has no elements in the list.
  const JsonEntries entries = read_ok("[[[[[[[[[[[[1, {\"a\": 2}]]]]]]]]]]]]");
  ASSERT_EQ(entries.size(), 10u);
  EXPECT_EQ(entries.back().depth, kFlatJsonDepthLimit);
  EXPECT_EQ(entries.back().key_path, "/0/0/0/0/0/0/0/0/0");
  EXPECT_EQ(entries.back().kind, JsonKind::Array);

  const auto bad = read_flat_json("[[[[[[[[[[[[1, {\"a\" 2}]]]]]]]]]]]]");
  ASSERT_FALSE(bad.has_value());
  EXPECT_THAT(bad.error(), HasSubstr("expected ':' after a member name"));
  EXPECT_FALSE(read_flat_json("[[[[[[[[[[[[\"\xFF\"]]]]]]]]]]]]").has_value());
}

TEST(FlatJson, VeryDeepNestingNeedsNoRecursion) {
  const std::size_t levels = 200000;
  const JsonEntries entries = read_ok(std::string(levels, '[') + std::string(levels, ']'));
  EXPECT_EQ(entries.size(), kFlatJsonDepthLimit);
  EXPECT_FALSE(read_flat_json(std::string(levels, '[') + std::string(levels - 1, ']')));
}

TEST(FlatJson, RefusesKeyPathsThatWouldGrowQuadratically) {
  // One long name repeated in the path of every element.
  std::string text = "{\"" + std::string(100000, 'n') + "\": [";
  for (int i = 0; i < 20000; ++i) text += i == 0 ? "0" : ",0";
  text += "]}";
  const auto entries = read_flat_json(text);
  ASSERT_FALSE(entries.has_value());
  EXPECT_THAT(entries.error(), StartsWith("JSON text too large to flatten"));
}

}  // namespace
}  // namespace kelvanor::packets::flat_json_test
