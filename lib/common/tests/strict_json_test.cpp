#include <kelvanor/common/strict_json.hpp>

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace kelvanor::common::json::strict_json_test {
namespace {

TEST(StrictJson, KeepsRepeatedMembersInOrderWithPositions) {
  const auto parsed = parse_json("{\"a\": 1,\n  \"b\": [true, null],\n  \"a\": \"x\"}");
  ASSERT_TRUE(parsed) << parsed.error().message();
  ASSERT_EQ(parsed->type, JsonType::Object);
  ASSERT_EQ(parsed->members.size(), 3u);
  EXPECT_EQ(parsed->members[0].name, "a");
  EXPECT_EQ(parsed->members[0].value.text, "1");
  EXPECT_EQ(parsed->members[0].value.position, (TextPosition{1, 7}));
  EXPECT_EQ(parsed->members[1].position, (TextPosition{2, 3}));
  const JsonValue& list = parsed->members[1].value;
  ASSERT_EQ(list.elements.size(), 2u);
  EXPECT_EQ(list.elements[0].type, JsonType::Boolean);
  EXPECT_TRUE(list.elements[0].boolean);
  EXPECT_EQ(list.elements[1].type, JsonType::Null);
  EXPECT_EQ(list.elements[1].position, (TextPosition{2, 15}));
  EXPECT_EQ(parsed->members[2].name, "a");
  EXPECT_EQ(parsed->members[2].value.text, "x");
}

TEST(StrictJson, NumbersKeepTheirText) {
  for (const char* text :
       {"0", "-0", "1024", "1024.0", "1024.5", "1e39", "-2.5E-3", "12345678901234567890123"}) {
    const auto parsed = parse_json(text);
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(parsed->type, JsonType::Number);
    EXPECT_EQ(parsed->text, text);
  }
}

TEST(StrictJson, DecodesEveryEscape) {
  struct Case {
    const char* json;
    std::string decoded;
  };
  const std::vector<Case> cases = {
      {R"("\" \\ \/ \b \f \n \r \t")", "\" \\ / \b \f \n \r \t"},
      {R"("\u0041\u00e9\uD55C")", "A\xC3\xA9\xED\x95\x9C"},
      // A surrogate pair is one character.
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("\u0000")", std::string(1, '\0')},
      {"\"\xEC\x9C\xA0\xEC\xA0\x80\"", "\xEC\x9C\xA0\xEC\xA0\x80"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_json(c.json);
    ASSERT_TRUE(parsed) << c.json << ": " << parsed.error().message();
    EXPECT_EQ(parsed->text, c.decoded) << c.json;
  }
}

TEST(StrictJson, RefusesMalformedTextAtItsPlace) {
  struct Case {
    std::string json;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"", "expected a value, found the end of the text at line 1 column 1"},
      {"   \n  ", "expected a value, found the end of the text at line 2 column 3"},
      {"{\"a\": 1} x", "unexpected 'x' after the value at line 1 column 10"},
      {"{\"a\": 1,}", "expected a member name in double quotes, found '}' at line 1 column 9"},
      {"[1, 2", "unterminated array at line 1 column 6"},
      {"[1 2]", "expected ',' or ']' after an element, found '2' at line 1 column 4"},
      {"{\"a\" 1}", "expected ':' after a member name, found '1' at line 1 column 6"},
      {"{\n  \"a\": tru\n}", "expected a value, found 't' at line 2 column 8"},
      {"[01]", "invalid number: leading zero at line 1 column 2"},
      {"[1.]", "invalid number: no digit after '.' at line 1 column 2"},
      {"[-]", "invalid number: no digit after '-' at line 1 column 2"},
      {"[1e+]", "invalid number: no digit in the exponent at line 1 column 2"},
      {"\"abc", "unterminated string at line 1 column 5"},
      {"\"a\nb\"", "control character U+000A in a string at line 1 column 3"},
      {"\"\\x\"", "invalid escape '\\x' at line 1 column 2"},
      {"\"\\u12G4\"", "a \\u escape needs four hexadecimal digits at line 1 column 2"},
      {"\"\\uDC00\"", "unpaired surrogate \\uDC00 at line 1 column 2"},
      {"\"\\uD800x\"", "unpaired surrogate \\uD800 at line 1 column 2"},
      {"\"\\uD800\\u0041\"", "unpaired surrogate \\uD800 at line 1 column 2"},
      // Columns count characters: the Korean word before the bad byte is two.
      {"[\"\xED\x95\x9C\xEA\xB8\x80\xFF\"]", "invalid UTF-8 in a string at line 1 column 5"},
      {"\"\xC3\"", "invalid UTF-8 in a string at line 1 column 2"},
      {"\"\xED\xA0\x80\"", "invalid UTF-8 in a string at line 1 column 2"},
      {"\xC3\xA9", "expected a value, found byte 0xC3 at line 1 column 1"},
      {"{\"a\":1}{}", "unexpected '{' after the value at line 1 column 8"},
      {"nul", "expected a value, found 'n' at line 1 column 1"},
  };
  for (const auto& c : cases) {
    const auto parsed = parse_json(c.json);
    ASSERT_FALSE(parsed) << c.json;
    EXPECT_EQ(parsed.error().message(), c.message) << c.json;
  }
}

TEST(StrictJson, SkipsALeadingByteOrderMark) {
  const auto parsed = parse_json("\xEF\xBB\xBF{\"a\": x}");
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().position, (TextPosition{1, 7}));
  EXPECT_TRUE(parse_json("\xEF\xBB\xBF{}"));
  // Only at the start.
  EXPECT_FALSE(parse_json("{}\xEF\xBB\xBF"));
}

TEST(StrictJson, RefusesNestingDeeperThanTheLimit) {
  const auto nested = [](std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
  };
  EXPECT_TRUE(parse_json(nested(kJsonDepthLimit)));
  const auto too_deep = parse_json(nested(kJsonDepthLimit + 1));
  ASSERT_FALSE(too_deep);
  EXPECT_EQ(too_deep.error().message(), "nesting deeper than 64 levels at line 1 column 65");
  // Far deeper text fails the same way instead of exhausting the stack.
  EXPECT_FALSE(parse_json(std::string(1'000'000, '[') + "{"));
  EXPECT_FALSE(parse_json(std::string(500'000, '{')));
}

TEST(StrictJson, PrintsThePrettyForm) {
  std::vector<JsonMember> members;
  members.push_back({"name", {}, JsonValue::string("Local \"main\"\\\x01")});
  members.push_back({"empty_list", {}, JsonValue::array({})});
  members.push_back({"empty_map", {}, JsonValue::object({})});
  members.push_back({"list", {}, JsonValue::array({JsonValue::number("1"), JsonValue::null()})});
  std::vector<JsonMember> inner;
  inner.push_back({"on", {}, JsonValue::from_bool(true)});
  members.push_back({"nested", {}, JsonValue::object(std::move(inner))});
  members.push_back({"path", {}, JsonValue::string("data/texture/\xEC\x9C\xA0\xEC\xA0\x80.bmp")});
  const std::string expected =
      "{\n"
      "  \"name\": \"Local \\\"main\\\"\\\\\\u0001\",\n"
      "  \"empty_list\": [],\n"
      "  \"empty_map\": {},\n"
      "  \"list\": [\n"
      "    1,\n"
      "    null\n"
      "  ],\n"
      "  \"nested\": {\n"
      "    \"on\": true\n"
      "  },\n"
      "  \"path\": \"data/texture/\xEC\x9C\xA0\xEC\xA0\x80.bmp\"\n"
      "}";
  const JsonValue document = JsonValue::object(std::move(members));
  EXPECT_EQ(print_json(document), expected);
  // The printed text reads back to the same tree.
  const auto reread = parse_json(expected);
  ASSERT_TRUE(reread);
  EXPECT_EQ(print_json(*reread), expected);
}

TEST(StrictJson, PrintsInvalidUtf8AsReplacement) {
  EXPECT_EQ(print_json(JsonValue::string("a\xFF")), "\"a\xEF\xBF\xBD\"");
}

TEST(FormatF32, ShortestTextThatReadsBack) {
  struct Case {
    float value;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.8f, "0.8"},
      {125.0f, "125.0"},
      {0.0f, "0.0"},
      {-0.0f, "-0.0"},
      {1.0f, "1.0"},
      {-2.5f, "-2.5"},
      {1e-7f, "1e-7"},
      {1.5e-7f, "1.5e-7"},
      {0.00001f, "0.00001"},
      {1e10f, "10000000000.0"},
      {1e13f, "1e13"},
      {123456.7f, "123456.7"},
      {std::numeric_limits<float>::max(), "3.4028235e38"},
      {std::numeric_limits<float>::denorm_min(), "1e-45"},
      {std::numeric_limits<float>::infinity(), "3.4028235e38"},
      {-std::numeric_limits<float>::infinity(), "-3.4028235e38"},
      {std::numeric_limits<float>::quiet_NaN(), "0.0"},
  };
  for (const auto& c : cases) {
    const std::string text = format_f32(c.value);
    EXPECT_EQ(text, c.text);
    float back = 0;
    ASSERT_EQ(std::from_chars(text.data(), text.data() + text.size(), back).ec, std::errc{})
        << text;
    if (!std::isnan(c.value) && !std::isinf(c.value)) {
      std::uint32_t a = 0;
      std::uint32_t b = 0;
      std::memcpy(&a, &c.value, 4);
      std::memcpy(&b, &back, 4);
      EXPECT_EQ(a, b) << text;
    }
  }
}

}  // namespace
}  // namespace kelvanor::common::json::strict_json_test
