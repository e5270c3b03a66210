#include <kelvanor/ui_core/text_input.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace text_input_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::TextFieldStyle;
using kelvanor::ui_core::TextInput;
using kelvanor::ui_core::UiContext;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;
using kelvanor::ui_core::WidgetId;
namespace event = kelvanor::ui_core::event;
namespace style = kelvanor::ui_core::text_field_style;
using Range = std::optional<std::pair<std::size_t, std::size_t>>;

// One frame's keys in the order they arrive: typed texts and named keys.
using Keys = std::vector<std::variant<std::string, event::NamedKey>>;

void apply(TextInput& input, const Keys& keys) {
  UiContext ctx(800, 600);
  for (const auto& key : keys) {
    if (const auto* typed = std::get_if<std::string>(&key)) {
      ctx.handle_event(event::Key{std::nullopt, event::CharacterKey{*typed}, *typed, true, false});
    } else {
      ctx.handle_event(
          event::Key{std::nullopt, std::get<event::NamedKey>(key), std::nullopt, true, false});
    }
  }
  input.process_keys(ctx);
}

TEST(TextInput, ProcessKeysTable) {
  using K = event::NamedKey;
  struct Case {
    const char* name;
    TextInput before;
    Keys keys;
    std::string text;
    std::size_t cursor;
    std::optional<std::size_t> anchor;
  };
  const Case cases[] = {
      {"byte limit stops typing", {{}, "abc", 3, 4}, {"de"}, "abcd", 4, {}},
      {"a character of several bytes may pass the limit",
       {{}, "abc", 3, 4},
       {"\xC3\xA9x"},
       "abc\xC3\xA9",
       4,
       {}},
      {"inserts at the caret between characters of several bytes",
       {{},
        "a\xC3\xB1"
        "b",
        2,
        10},
       {"x"},
       "a\xC3\xB1xb",
       3,
       {}},
      {"digits only drops the rest and keeps the selection",
       {0, "99", 2, 10, false, true},
       {"a"},
       "99",
       2,
       0},
      {"digits only", {{}, "", 0, 10, false, true}, {"1a2"}, "12", 2, {}},
      {"typing replaces the selection", {0, "hello", 5, 10}, {"x"}, "x", 1, {}},
      {"backspace deletes the selection", {0, "hello", 5, 10}, {K::Backspace}, "", 0, {}},
      {"left arrow goes to the selection's start",
       {0, "hello", 5, 10},
       {K::ArrowLeft},
       "hello",
       0,
       {}},
      {"right arrow goes to the selection's end",
       {4, "hello", 1, 10},
       {K::ArrowRight},
       "hello",
       4,
       {}},
      {"delete deletes the selection", {1, "hello", 3, 10}, {K::Delete}, "hlo", 1, {}},
      {"two backspaces in a frame delete two",
       {{}, "abc", 3, 10},
       {K::Backspace, K::Backspace},
       "a",
       1,
       {}},
      {"two deletes in a frame delete two",
       {{}, "abcd", 1, 10},
       {K::Delete, K::Delete},
       "ad",
       1,
       {}},
      {"backspace then a letter", {{}, "x", 1, 10}, {K::Backspace, "N"}, "N", 1, {}},
      {"backspace frees room at the byte limit",
       {{}, "abcd", 4, 4},
       {K::Backspace, "x", "y"},
       "abcx",
       4,
       {}},
      {"a letter then backspace", {{}, "x", 1, 10}, {"N", K::Backspace}, "x", 1, {}},
      {"delete on a selection then a letter", {0, "hello", 2, 10}, {K::Delete, "x"}, "xllo", 1, {}},
      {"a letter on a selection then delete", {0, "hello", 2, 10}, {"x", K::Delete}, "xlo", 1, {}},
      {"left arrow between letters", {{}, "", 0, 10}, {"a", K::ArrowLeft, "b"}, "ba", 1, {}},
      {"backspace on a selection then a letter",
       {0, "hello", 5, 10},
       {K::Backspace, "x"},
       "x",
       1,
       {}},
      {"a letter replaces the selection then backspace removes it",
       {0, "hello", 5, 10},
       {"x", K::Backspace},
       "",
       0,
       {}},
      {"backspace before a character of two bytes",
       {{}, "a\xC3\xA9", 2, 10},
       {K::Backspace},
       "a",
       1,
       {}},
      {"delete at the caret", {{}, "abc", 1, 10}, {K::Delete}, "ac", 1, {}},
      {"keys at the ends do nothing", {{}, "ab", 0, 10}, {K::Backspace, K::ArrowLeft}, "ab", 0, {}},
      {"delete and right arrow at the end do nothing",
       {{}, "ab", 2, 10},
       {K::Delete, K::ArrowRight},
       "ab",
       2,
       {}},
      {"an empty selection's anchor survives the keys",
       {2, "abc", 2, 10},
       {K::Backspace},
       "ac",
       1,
       2},
      {"typing and keys in the order they arrived",
       {{}, "ab", 2, 10},
       {"c", K::Backspace, K::ArrowLeft},
       "ab",
       1,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextInput input = c.before;
    apply(input, c.keys);
    EXPECT_EQ(input.text, c.text);
    EXPECT_EQ(input.cursor, c.cursor);
    EXPECT_EQ(input.selection_anchor, c.anchor);
  }
}

TEST(TextInput, FullTextTakesNothingMore) {
  TextInput input{{}, "abc", 3, 4};
  apply(input, {"\xC3\xA9"});
  EXPECT_EQ(input.text.size(), 5U);
  apply(input, {"z"});
  EXPECT_EQ(input.text, "abc\xC3\xA9");
}

TEST(TextInput, SelectionAndCaretQueries) {
  TextInput input{{}, "a\xC3\xA9z", 0, 10};
  input.select_all();
  EXPECT_EQ(input.selection_range(), (Range{{0, 3}}));
  input.selection_anchor = 9;  // past the end counts as the end
  input.cursor = 1;
  EXPECT_EQ(input.selection_range(), (Range{{1, 3}}));
  input.selection_anchor = 1;
  EXPECT_EQ(input.selection_range(), Range{});
  input.delete_selection();  // nothing selected: only the anchor goes
  EXPECT_EQ(input.selection_anchor, std::nullopt);
  EXPECT_EQ(input.text, "a\xC3\xA9z");

  input.cursor = 2;
  EXPECT_EQ(input.display_cursor_offset(), 3U);
  input.cursor = 7;
  EXPECT_EQ(input.display_cursor_offset(), 4U);
  input.move_cursor_to_end();
  EXPECT_EQ(input.cursor, 3U);

  TextInput masked{{},
                   "abc\xC3\xA9"
                   "defg",
                   5,
                   23,
                   true};
  EXPECT_EQ(masked.display_text(), "********");
  EXPECT_EQ(masked.display_cursor_offset(), 5U);
}

// ---- the text field widget

const Rect kField{100, 100, 100, 20};

struct Field {
  Screen s;
  TextInput input{{}, "", 0, 50};
  TextFieldStyle style = style::Themed{};
  kelvanor::ui_core::WidgetResponse last;

  Field() { s.font.advance = 10; }
  UiFrameOutput frame(const Rect& rect = kField) {
    return s.frame([&](UiFrame& f) { last = f.text_input(9, rect, input, style); });
  }
  void focus() {
    s.frame([](UiFrame& f) { f.set_focus(9); });
  }
};

// The calls after the background: selection, text, caret as drawn.
const kelvanor::ui_core::UiDrawCall* caret_of(const UiFrameOutput& out) {
  const auto& last = out.draw_calls.back();
  return is_white(last) && bounds(last).width == 1.0F ? &last : nullptr;
}

TEST(TextField, LongTextShiftsToKeepTheCaretAndClicksLandByHalfAdvances) {
  Field f;
  f.input.text = "abcdefghijklmno";  // 150 px
  f.input.move_cursor_to_end();
  f.focus();
  f.s.time = 0;
  auto out = f.frame();
  ASSERT_EQ(out.draw_calls.size(), 4U);  // border, fill, text, caret
  // 150 − 92 = 58 px to the left: text x 46, caret at 46 + 150 = 196.
  const auto* caret = caret_of(out);
  ASSERT_NE(caret, nullptr);
  // Twice the line height (32) is not below 20: the box is centred.
  EXPECT_EQ(bounds(*caret), (Rect{196, 103, 1, 14}));
  const auto text = bounds(out.draw_calls[2]);
  EXPECT_EQ(text.x, 107.0F);  // "g" at pen 106: the glyphs before lie left of x 104
  EXPECT_EQ(text.x + text.width, 196.0F - 10 + 1 + 6);  // "o": pen 186, 1 to 7
  // A click 10 px inside the left edge: x 64 of the text; "g" spans 60 to
  // 70 and its middle is past 64.
  f.s.pointer(110, 110);
  f.s.press();
  out = f.frame();
  EXPECT_TRUE(f.last.clicked);
  EXPECT_EQ(f.input.cursor, 6U);
  EXPECT_TRUE(out.pointer_used && out.pointer_on_control);
}

TEST(TextField, ClickTakesTheFocusAppliesTheKeysFirstAndDropsTheSelection) {
  Field f;
  f.input.text = "abcd";
  f.input.cursor = 4;
  f.input.selection_anchor = 4;
  f.s.type("X");
  f.s.pointer(101, 110);  // left of the first character's middle
  f.s.press();
  f.frame();
  EXPECT_EQ(f.input.text, "abcdX");
  EXPECT_EQ(f.input.cursor, 0U);
  EXPECT_EQ(f.input.selection_anchor, std::nullopt);
  EXPECT_TRUE(f.last.focused);
  f.s.frame([](UiFrame& frame) { EXPECT_EQ(frame.focus, WidgetId{9}); });

  // A click past the end places the caret after the last character.
  f.s.pointer(199, 110);
  f.s.press();
  f.frame();
  EXPECT_EQ(f.input.cursor, 5U);
}

TEST(TextField, KeysGoOnlyToTheFocusedField) {
  Field f;
  f.s.type("a");
  f.frame();  // unfocused
  EXPECT_EQ(f.input.text, "");
  f.focus();
  f.s.pointer(500, 500);  // the pointer away: still the focused field's keys
  f.s.type("b");
  f.frame();
  EXPECT_EQ(f.input.text, "b");
  EXPECT_TRUE(f.last.focused);
  EXPECT_FALSE(f.last.hovered);
}

TEST(TextField, CaretBlinksInTheFirstHalfOfEachSecondWhileFocused) {
  struct Case {
    float time;
    bool focused;
    bool caret;
  };
  const Case cases[] = {{0.0F, true, true},    {0.499F, true, true}, {0.5F, true, false},
                        {0.999F, true, false}, {7.25F, true, true},  {0.0F, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time << " " << c.focused);
    Field f;
    f.input.text = "ab";
    if (c.focused) f.focus();
    f.s.time = c.time;
    const auto out = f.frame();
    EXPECT_EQ(caret_of(out) != nullptr, c.caret);
  }
}

TEST(TextField, SelectionBoxIsClippedToTheTextArea) {
  Field f;
  f.input.text = "abcdefghijklmno";
  f.input.select_all();
  f.focus();
  f.s.time = 0.75F;  // no caret
  const auto out = f.frame();
  ASSERT_EQ(out.draw_calls.size(), 4U);  // border, fill, selection, text
  EXPECT_EQ(bounds(out.draw_calls[2]), (Rect{104, 103, 92, 14}));
  EXPECT_TRUE(is_text(out.draw_calls[3]));
}

TEST(TextField, BackgroundByStyleAndBoxCentredInLowFields) {
  Field f;
  f.input.text = "ab";
  f.style = style::Image{"field.bmp"};
  auto out = f.frame();
  ASSERT_EQ(out.draw_calls.size(), 2U);
  EXPECT_EQ(image_of(out.draw_calls[0]), "field.bmp");
  f.style = style::Plain{};
  out = f.frame();
  ASSERT_EQ(out.draw_calls.size(), 1U);
  EXPECT_TRUE(is_text(out.draw_calls[0]));
  f.style = style::Shaded{};
  out = f.frame();
  ASSERT_EQ(out.draw_calls.size(), 2U);
  EXPECT_EQ(top_color(out.draw_calls[0])[3], 0.3F);

  // Twice the line height (32) is not below 30: the caret box is centred.
  f.focus();
  f.s.time = 0;
  out = f.frame(Rect{100, 100, 100, 30});
  ASSERT_NE(caret_of(out), nullptr);
  EXPECT_EQ(bounds(*caret_of(out)).y, 108.0F);  // 100 + (30 − 14) / 2
  out = f.frame(Rect{100, 100, 100, 40});
  EXPECT_EQ(bounds(*caret_of(out)).y, 100.0F);  // pen y 114 less 14
}

TEST(TextField, NarrowFieldShowsItsBackgroundOnly) {
  Field f;
  f.input.text = "ab";
  f.input.cursor = 2;
  f.focus();
  f.s.time = 0;
  f.s.type("c");
  const auto out = f.frame(Rect{100, 100, 7, 20});
  EXPECT_EQ(out.draw_calls.size(), 2U);  // border and fill
  EXPECT_EQ(f.input.text, "abc");        // it still edits
  const auto eight = f.frame(Rect{100, 100, 8, 20});
  EXPECT_NE(caret_of(eight), nullptr);
}

}  // namespace
}  // namespace text_input_test
