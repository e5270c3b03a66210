#include <kelvanor/common/json_record.hpp>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelvanor::common::json::test_records::json_record_test {
namespace {

enum class Mode : std::uint8_t { All, Unhandled, None };
constexpr EnumNameCodec<Mode, 3> kModeNames{"Mode", {"all", "unhandled", "none"}};

struct Bar {
  float width = 60.0f;
  bool on = false;
  std::string label = "x";
  friend bool operator==(const Bar&, const Bar&) = default;
};

constexpr auto json_record(std::type_identity<Bar>) {
  return record<Bar>("Bar", field("width", &Bar::width), field("on", &Bar::on),
                     field("label", &Bar::label));
}

struct Chord {
  std::string key;
  bool alt = false;
  friend bool operator==(const Chord&, const Chord&) = default;
};

constexpr auto json_record(std::type_identity<Chord>) {
  return record<Chord>("Chord", field("key", &Chord::key), field("alt", &Chord::alt)).require_all();
}

using ModeMap = std::unordered_map<Mode, bool>;

struct Sample {
  bool flag = true;
  std::uint8_t small = 1;
  std::uint32_t big = 1024;
  std::int16_t level = 99;
  float scale = 0.8f;
  std::string path = "BGM";
  std::optional<std::string> dir;
  std::optional<std::uint8_t> slot;
  std::vector<std::string> list = {"a"};
  std::array<float, 2> position{};
  // The parent's default differs from the record's own.
  Bar bar{10.0f, true, "sample"};
  std::unordered_map<std::uint32_t, Bar> windows;
  std::unordered_map<std::uint8_t, Chord> keys;
  ModeMap by_mode;
  bool legacy = false;
  friend bool operator==(const Sample&, const Sample&) = default;
};

constexpr auto json_record(std::type_identity<Sample>) {
  return record<Sample>(
      "Sample", field("flag", &Sample::flag), field("small", &Sample::small),
      field("big", &Sample::big), field("level", &Sample::level), field("scale", &Sample::scale),
      field("path", &Sample::path), field("dir", &Sample::dir), field("slot", &Sample::slot),
      field("list", &Sample::list), field("position", &Sample::position),
      field("bar", &Sample::bar), field("windows", &Sample::windows), field("keys", &Sample::keys),
      field("by_mode", &Sample::by_mode, MapCodec<ModeMap, EnumNameCodec<Mode, 3>>{kModeNames}),
      read_only_field("legacy", &Sample::legacy));
}

TEST(JsonRecord, MissingKeysTakeTheirDefaults) {
  const auto empty = read_json<Sample>("{}");
  ASSERT_TRUE(empty) << empty.error().message();
  EXPECT_EQ(*empty, Sample{});
  // A record present but empty takes its own defaults, not the parent's.
  const auto bare = read_json<Sample>(R"({"bar": {}})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->bar, Bar{});
  const auto partial = read_json<Sample>(R"({"bar": {"label": "y"}})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->bar, (Bar{60.0f, false, "y"}));
}

TEST(JsonRecord, AcceptsValuesByTheRules) {
  struct Case {
    const char* json;
    std::function<void(const Sample&)> check;
  };
  const std::vector<Case> cases = {
      {R"({"small": 255, "big": 4294967295, "level": -32768})",
       [](const Sample& s) {
         EXPECT_EQ(s.small, 255);
         EXPECT_EQ(s.big, 4294967295u);
         EXPECT_EQ(s.level, -32768);
       }},
      {R"({"small": -0, "level": 32767})",
       [](const Sample& s) {
         EXPECT_EQ(s.small, 0);
         EXPECT_EQ(s.level, 32767);
       }},
      {R"({"scale": 100})", [](const Sample& s) { EXPECT_EQ(s.scale, 100.0f); }},
      {R"({"scale": -1.5e2})", [](const Sample& s) { EXPECT_EQ(s.scale, -150.0f); }},
      {R"({"scale": 3.4028235e38})",
       [](const Sample& s) { EXPECT_EQ(s.scale, std::numeric_limits<float>::max()); }},
      {R"({"scale": 1e-50})", [](const Sample& s) { EXPECT_EQ(s.scale, 0.0f); }},
      {R"({"dir": null, "slot": null})",
       [](const Sample& s) {
         EXPECT_FALSE(s.dir);
         EXPECT_FALSE(s.slot);
       }},
      {R"({"dir": "data", "slot": 3})",
       [](const Sample& s) {
         EXPECT_EQ(s.dir, "data");
         EXPECT_EQ(s.slot, 3);
       }},
      {R"({"unknown": [1, {"a": 2}], "Flag": 3, "flag": false})",
       [](const Sample& s) { EXPECT_FALSE(s.flag); }},
      // In a map the later of two equal keys wins.
      {R"({"windows": {"800": {"width": 1}, "300": {}, "800": {"on": true}}})",
       [](const Sample& s) {
         ASSERT_EQ(s.windows.size(), 2u);
         EXPECT_EQ(s.windows.at(800), (Bar{60.0f, true, "x"}));
       }},
      {R"({"windows": {"0": [], "4294967295": [5]}})",
       [](const Sample& s) { EXPECT_EQ(s.windows.at(4294967295u).width, 5.0f); }},
      {R"({"keys": {"255": ["KeyE", true], "7": {"alt": false, "key": "F1", "x": 0}}})",
       [](const Sample& s) {
         EXPECT_EQ(s.keys.at(255), (Chord{"KeyE", true}));
         EXPECT_EQ(s.keys.at(7), (Chord{"F1", false}));
       }},
      // The array form: values in declaration order, the rest by default.
      {R"([false, 7])",
       [](const Sample& s) {
         EXPECT_FALSE(s.flag);
         EXPECT_EQ(s.small, 7);
         EXPECT_EQ(s.big, 1024u);
       }},
      {R"({"bar": [1.5]})",
       [](const Sample& s) {
         EXPECT_EQ(s.bar, (Bar{1.5f, false, "x"}));
       }},
      {R"({"by_mode": {"none": true, "all": false}})",
       [](const Sample& s) {
         EXPECT_EQ(s.by_mode, (ModeMap{{Mode::None, true}, {Mode::All, false}}));
       }},
      {R"({"position": [1.5, -2]})",
       [](const Sample& s) {
         EXPECT_EQ(s.position, (std::array<float, 2>{1.5f, -2.0f}));
       }},
      {R"({"list": []})", [](const Sample& s) { EXPECT_TRUE(s.list.empty()); }},
      {R"({"legacy": true})", [](const Sample& s) { EXPECT_TRUE(s.legacy); }},
      {"{\"path\": \"data/\xEC\x9C\xA0\xEC\xA0\x80\"}",
       [](const Sample& s) { EXPECT_EQ(s.path, "data/\xEC\x9C\xA0\xEC\xA0\x80"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto read = read_json<Sample>(c.json);
    ASSERT_TRUE(read) << read.error().message();
    c.check(*read);
  }
}

TEST(JsonRecord, RefusesTheWholeTextAtTheFirstError) {
  struct Case {
    const char* json;
    const char* message;
  };
  const std::vector<Case> cases = {
      {R"({"small": 256})",
       "Sample.small: 256 is out of range for an unsigned 8-bit integer (0 to 255) at line 1 "
       "column 11"},
      {R"({"small": -1})",
       "Sample.small: -1 is out of range for an unsigned 8-bit integer (0 to 255) at line 1 column "
       "11"},
      {R"({"big": 4294967296})",
       "Sample.big: 4294967296 is out of range for an unsigned 32-bit integer (0 to 4294967295) at "
       "line 1 column 9"},
      {R"({"big": 99999999999999999999999})",
       "Sample.big: 99999999999999999999999 is out of range for an unsigned 32-bit integer (0 to "
       "4294967295) at line 1 column 9"},
      {R"({"big": 1024.5})",
       "Sample.big: expected an unsigned 32-bit integer, found the number 1024.5 at line 1 column "
       "9"},
      {R"({"big": 1024.0})",
       "Sample.big: expected an unsigned 32-bit integer, found the number 1024.0 at line 1 column "
       "9"},
      {R"({"big": 1e3})",
       "Sample.big: expected an unsigned 32-bit integer, found the number 1e3 at line 1 column 9"},
      {R"({"level": 32768})",
       "Sample.level: 32768 is out of range for a signed 16-bit integer (-32768 to 32767) at line "
       "1 "
       "column 11"},
      {R"({"scale": 1e39})",
       "Sample.scale: 1e39 is out of range for a 32-bit float at line 1 column 11"},
      {R"({"scale": -3.4028236e38})",
       "Sample.scale: -3.4028236e38 is out of range for a 32-bit float at line 1 column 11"},
      {R"({"scale": "1"})", "Sample.scale: expected a number, found a string at line 1 column 11"},
      {R"({"flag": 1})", "Sample.flag: expected a boolean, found the number 1 at line 1 column 10"},
      {R"({"path": null})", "Sample.path: expected a string, found null at line 1 column 10"},
      {R"({"slot": 3.5})",
       "Sample.slot: expected an unsigned 8-bit integer, found the number 3.5 at line 1 column 10"},
      {R"({"list": ["a", 1]})",
       "Sample.list: expected a string, found the number 1 at line 1 column 16"},
      {R"({"list": {}})", "Sample.list: expected a list, found an object at line 1 column 10"},
      {R"({"flag": true, "flag": true})", "Sample: duplicate key \"flag\" at line 1 column 16"},
      {R"({"bar": {"on": true, "on": false}})", "Bar: duplicate key \"on\" at line 1 column 22"},
      // A repeated key inside a map member's record is an error.
      {R"({"windows": {"800": {"on": true, "on": true}}})",
       "Bar: duplicate key \"on\" at line 1 column 34"},
      {R"({"windows": {"abc": {}}})",
       "Sample.windows: invalid key \"abc\", expected an unsigned 32-bit decimal number at line 1 "
       "column 14"},
      {R"({"windows": {"-1": {}}})",
       "Sample.windows: invalid key \"-1\", expected an unsigned 32-bit decimal number at line 1 "
       "column 14"},
      {R"({"windows": {"4294967296": {}}})",
       "Sample.windows: invalid key \"4294967296\", expected an unsigned 32-bit decimal number at "
       "line 1 column 14"},
      {R"({"windows": {"": {}}})",
       "Sample.windows: invalid key \"\", expected an unsigned 32-bit decimal number at line 1 "
       "column 14"},
      {R"({"keys": {"256": ["a", true]}})",
       "Sample.keys: invalid key \"256\", expected an unsigned 8-bit decimal number at line 1 "
       "column 11"},
      {R"({"windows": []})", "Sample.windows: expected a map, found an array at line 1 column 13"},
      {R"({"keys": {"1": ["KeyE"]}})", "Chord: expected 2 values, found 1 at line 1 column 16"},
      {R"({"keys": {"1": {"key": "KeyE"}}})", "Chord: missing key \"alt\" at line 1 column 16"},
      {R"({"keys": {"1": ["KeyE", false, 1]}})",
       "Chord: expected at most 2 values, found 3 at line 1 column 32"},
      {R"({"position": [1]})",
       "Sample.position: expected an array of 2 values, found an array at line 1 column 14"},
      {R"({"position": [1, 2, 3]})",
       "Sample.position: expected an array of 2 values, found an array at line 1 column 14"},
      {R"({"by_mode": {"Unhandled": true}})",
       "Sample.by_mode: invalid key \"Unhandled\", expected a name of Mode at line 1 column 14"},
      {R"({"bar": "x"})", "Bar: expected an object or an array, found a string at line 1 column 9"},
      {R"({"bar": null})", "Bar: expected an object or an array, found null at line 1 column 9"},
      {R"({"bar": [1, true, "a", 4]})",
       "Bar: expected at most 3 values, found 4 at line 1 column 24"},
      {"[true, 1, 2, 3, 0.5, \"p\", null, null, [], [0, 0], {}, {}, {}, \"none\", {}, false, 0]",
       "Sample: expected at most 15 values, found 17 at line 1 column 75"},
      {"5", "Sample: expected an object or an array, found the number 5 at line 1 column 1"},
      {"{\n  \"flag\": true,\n  \"small\": 300\n}",
       "Sample.small: 300 is out of range for an unsigned 8-bit integer (0 to 255) at line 3 "
       "column 12"},
      // The first error in document order is the one reported.
      {R"({"flag": 1, "flag": 2})",
       "Sample.flag: expected a boolean, found the number 1 at line 1 column 10"},
      // Syntax errors come through unchanged.
      {"{\"flag\": true,}",
       "expected a member name in double quotes, found '}' at line 1 column 15"},
  };
  for (const auto& c : cases) {
    const auto read = read_json<Sample>(c.json);
    ASSERT_FALSE(read) << c.json;
    EXPECT_EQ(read.error().message(), c.message) << c.json;
  }
}

TEST(JsonRecord, WritesDeclaredOrderAndReadsBack) {
  Sample sample;
  sample.flag = false;
  sample.small = 255;
  sample.big = 4294967295u;
  sample.level = -5;
  sample.scale = 125.0f;
  sample.path = "data/texture/\xEC\x9C\xA0\xEC\xA0\x80/a.bmp";
  sample.dir = "loose";
  sample.list = {};
  sample.position = {0.1f, 2.0f};
  sample.bar = {1e-7f, false, "\"q\"\n"};
  sample.windows = {{900, Bar{}}, {300, Bar{3.0f, true, "c"}}};
  sample.keys = {{2, Chord{"KeyE", true}}};
  sample.by_mode = {{Mode::None, true}, {Mode::Unhandled, false}};
  sample.legacy = true;
  const std::string expected = R"({
  "flag": false,
  "small": 255,
  "big": 4294967295,
  "level": -5,
  "scale": 125.0,
  "path": "data/texture/)"
                               "\xEC\x9C\xA0\xEC\xA0\x80"
                               R"(/a.bmp",
  "dir": "loose",
  "slot": null,
  "list": [],
  "position": [
    0.1,
    2.0
  ],
  "bar": {
    "width": 1e-7,
    "on": false,
    "label": "\"q\"\u000a"
  },
  "windows": {
    "300": {
      "width": 3.0,
      "on": true,
      "label": "c"
    },
    "900": {
      "width": 60.0,
      "on": false,
      "label": "x"
    }
  },
  "keys": {
    "2": {
      "key": "KeyE",
      "alt": true
    }
  },
  "by_mode": {
    "unhandled": false,
    "none": true
  }
})";
  EXPECT_EQ(write_json(sample), expected);
  const auto read = read_json<Sample>(expected);
  ASSERT_TRUE(read) << read.error().message();
  // The read-only key is not written, so it comes back as its default.
  Sample without_legacy = sample;
  without_legacy.legacy = false;
  EXPECT_EQ(*read, without_legacy);
  EXPECT_EQ(write_json(*read), expected);
}

TEST(JsonRecord, DefaultsWriteAndReadBack) {
  const auto read = read_json<Sample>(write_json(Sample{}));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, Sample{});
}

}  // namespace
}  // namespace kelvanor::common::json::test_records::json_record_test
