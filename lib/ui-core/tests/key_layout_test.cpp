#include <kelvanor/ui_core/key_code.hpp>
#include <kelvanor/ui_core/key_layout.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace key_layout_test {
namespace {

using kelvanor::ui_core::key_code_name;
using kelvanor::ui_core::KeyCode;
using kelvanor::ui_core::KeyLabels;
using kelvanor::ui_core::kKeyCodeCount;
namespace key_layout = kelvanor::ui_core::key_layout;

TEST(KeyCodeNames, EveryCodeHasANameOfItsOwn) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < kKeyCodeCount; ++i) {
    const auto name = key_code_name(static_cast<KeyCode>(i));
    ASSERT_FALSE(name.empty()) << i;
    EXPECT_TRUE(seen.insert(std::string(name)).second) << name;
  }
}

TEST(KeyCodeNames, UiEventsCodeValues) {
  const std::pair<const char*, KeyCode> known[] = {
      {"KeyA", KeyCode::KeyA},
      {"Digit1", KeyCode::Digit1},
      {"F1", KeyCode::F1},
      {"F35", KeyCode::F35},
      {"SuperLeft", KeyCode::SuperLeft},
      {"SuperRight", KeyCode::SuperRight},
      {"Insert", KeyCode::Insert},
      {"Numpad0", KeyCode::Numpad0},
      {"Backquote", KeyCode::Backquote},
      {"ArrowUp", KeyCode::ArrowUp},
  };
  for (const auto& [name, code] : known) EXPECT_EQ(key_code_name(code), name);
}

TEST(KeyLabels, DisplayLabelOrCodeName) {
  KeyLabels labels;
  labels.insert(KeyCode::KeyQ, "a");
  labels.insert(KeyCode::Digit1, "&");
  labels.insert(KeyCode::KeyS, "\xC3\x9F");       // ß upper-cases to SS
  labels.insert(KeyCode::Semicolon, "\xC3\xA7");  // ç
  struct Case {
    KeyCode code;
    std::string shown;
  };
  const Case cases[] = {
      {KeyCode::KeyQ, "A"},          {KeyCode::Digit1, "&"},
      {KeyCode::KeyS, "SS"},         {KeyCode::Semicolon, "\xC3\x87"},
      {KeyCode::F5, "F5"},           {KeyCode::KeyW, "W"},
      {KeyCode::Digit7, "7"},        {KeyCode::Escape, "Escape"},
      {KeyCode::Numpad1, "Numpad1"}, {KeyCode::ArrowUp, "ArrowUp"},
  };
  for (const auto& c : cases) EXPECT_EQ(labels.display(c.code), c.shown) << key_code_name(c.code);
  EXPECT_EQ(labels.label(KeyCode::KeyQ), "a");
  EXPECT_FALSE(labels.label(KeyCode::F5).has_value());
}

TEST(KeyLabels, PrintableLabelSkipsControlCharacters) {
  EXPECT_EQ(key_layout::printable_label(U'q'), "q");
  EXPECT_EQ(key_layout::printable_label(0xE7), "\xC3\xA7");
  EXPECT_EQ(key_layout::printable_label(0xA0), "\xC2\xA0");
  for (const char32_t c : {char32_t{0}, char32_t{31}, char32_t{127}, char32_t{159},
                           char32_t{0xD800}, char32_t{0x110000}}) {
    EXPECT_FALSE(key_layout::printable_label(c).has_value()) << static_cast<unsigned>(c);
  }
}

TEST(KeyLabels, ResolvedOnceThenOnlyCopied) {
  const KeyLabels first = KeyLabels::resolve();
  key_layout::set_os_source([] {
    KeyLabels labels;
    labels.insert(KeyCode::KeyQ, "a");
    return labels;
  });
  EXPECT_EQ(key_layout::resolve_from_os().label(KeyCode::KeyQ), "a");
  EXPECT_EQ(KeyLabels::resolve(), first);  // a later source is not used
  key_layout::set_os_source(nullptr);
  EXPECT_EQ(key_layout::resolve_from_os().size(), 0U);
}

}  // namespace
}  // namespace key_layout_test
