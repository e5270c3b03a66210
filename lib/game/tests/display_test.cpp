#include <kelvanor/game/cursor.hpp>
#include <kelvanor/game/display.hpp>

#include <gtest/gtest.h>

#include <string>

namespace display_test {
namespace {

using kelvanor::common::json::read_json;
using kelvanor::common::json::write_json;
using kelvanor::game::cursor::MouseSnapPrefs;
using kelvanor::game::display::DisplayOptions;

DisplayOptions display(bool a, bool b, bool c, bool d, bool e, bool f) {
  return DisplayOptions{a, b, c, d, e, f};
}

TEST(DisplayOptions, StoredFormReadsMembersAndArrays) {
  struct Case {
    const char* text;
    DisplayOptions expected;
  };
  const Case cases[] = {
      {"{}", display(true, true, false, false, false, true)},
      {R"({"hide_name_npc": true, "show_level_aura": false, "other": 5})",
       display(true, true, false, false, true, false)},
      {"[false, false, true]", display(false, false, true, false, false, true)},
      {"[false, false, true, true, true, false]", display(false, false, true, true, true, false)},
  };
  for (const Case& c : cases) {
    const auto read = read_json<DisplayOptions>(c.text);
    ASSERT_TRUE(read) << c.text << ": " << read.error().message();
    EXPECT_EQ(*read, c.expected) << c.text;
  }
}

TEST(DisplayOptions, StoredFormRefusals) {
  const char* refused[] = {
      R"({"show_other_damage": 1})",
      R"({"hide_name_npc": true, "hide_name_npc": false})",
      "[true, true, true, true, true, true, true]",
      "true",
  };
  for (const char* text : refused) {
    const auto read = read_json<DisplayOptions>(text);
    ASSERT_FALSE(read) << text;
    EXPECT_NE(read.error().message().find("at line 1 column"), std::string::npos)
        << read.error().message();
  }
}

TEST(DisplayOptions, WrittenInMemberOrder) {
  EXPECT_EQ(write_json(DisplayOptions{}),
            "{\n"
            "  \"show_other_damage\": true,\n"
            "  \"show_other_cast_bars\": true,\n"
            "  \"hide_name_player\": false,\n"
            "  \"hide_name_monster\": false,\n"
            "  \"hide_name_npc\": false,\n"
            "  \"show_level_aura\": true\n"
            "}");
}

TEST(MouseSnapPrefs, StoredForm) {
  const auto item = read_json<MouseSnapPrefs>(R"({"item": true})");
  ASSERT_TRUE(item) << item.error().message();
  EXPECT_EQ(*item, (MouseSnapPrefs{false, true, true}));
  const auto array = read_json<MouseSnapPrefs>("[true]");
  ASSERT_TRUE(array) << array.error().message();
  EXPECT_EQ(*array, (MouseSnapPrefs{true, true, false}));

  EXPECT_EQ(write_json(MouseSnapPrefs{}),
            "{\n  \"monster_no_skill\": false,\n  \"monster_skill\": true,\n  \"item\": false\n}");

  const auto wrong = read_json<MouseSnapPrefs>("\n  \"yes\"");
  ASSERT_FALSE(wrong);
  EXPECT_EQ(wrong.error().message(),
            "MouseSnapPrefs: expected struct MouseSnapPrefs, found a string at line 2 column 3");
  EXPECT_FALSE(read_json<MouseSnapPrefs>(R"({"item": true, "item": true})"));
  EXPECT_FALSE(read_json<MouseSnapPrefs>("[true, true, true, true]"));
  EXPECT_FALSE(read_json<MouseSnapPrefs>(R"({"item": null})"));
}

}  // namespace
}  // namespace display_test
