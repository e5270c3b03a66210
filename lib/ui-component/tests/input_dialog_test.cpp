#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>

#include <kelvanor/test_support/game_records.hpp>
#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace input_dialog_test {
namespace {

namespace events = kelvanor::game::event;
namespace layout = kelvanor::ui_component::game::input_dialog_layout;
using kelvanor::test_support::bounds;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::is_text;
using kelvanor::test_support::Screen;
using kelvanor::test_support::size_lookup;
using kelvanor::ui_component::game::DropQuantityDialog;
using kelvanor::ui_component::game::InputDialog;
using kelvanor::ui_component::game::InputDialogAnswer;
using kelvanor::ui_component::game::InputDialogConfig;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::TextureSize;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::WidgetId;
namespace event = kelvanor::ui_core::event;
using Range = std::optional<std::pair<std::size_t, std::size_t>>;

const std::string kFolder = "data/texture/유저인터페이스/";

InputDialog full(std::optional<std::string> label, bool cancel, std::string text = "") {
  InputDialogConfig config;
  config.initial_text = std::move(text);
  config.layout = layout::Full{std::move(label), cancel};
  config.max_len = 20;
  return InputDialog(std::move(config), 1000);
}

TEST(InputDialog, LayoutsPlaceTheBoxFieldAndButtons) {
  struct Case {
    const char* name;
    InputDialog dialog;
    Rect box;    // centred on the 800 x 600 screen
    Rect field;  // the field's border
    Rect ok;
    std::optional<Rect> cancel;
  };
  InputDialogConfig compact;
  compact.layout = layout::Compact{"Apple"};
  Case cases[] = {
      // Field at (x + 12, y + 4 + L), 220 − 24 − 42 − 6 = 148 wide.
      {"full without label",
       full(std::nullopt, false),
       {290, 272, 220, 55},
       {302, 292, 148, 16},
       {456, 290, 42, 20},
       std::nullopt},
      {"full with a label",
       full("Amount", false),
       {290, 262, 220, 75},
       {302, 302, 148, 16},
       {456, 300, 42, 20},
       std::nullopt},
      // 220 − 24 − 42 − 45 − 6 = 103: OK at x + 121, Cancel at x + 166.
      {"full with cancel",
       full(std::nullopt, true),
       {290, 272, 220, 55},
       {302, 292, 103, 16},
       {411, 290, 42, 20},
       Rect{456, 290, 42, 20}},
      {"compact",
       InputDialog(compact, 1000),
       {309, 277, 182, 46},
       {324, 299, 80, 16},
       {436, 291, 42, 20},
       std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    const auto out = s.frame([&](UiFrame& f) { c.dialog.build(f); });
    ASSERT_GT(out.draw_calls.size(), 6U);
    EXPECT_EQ(bounds(out.draw_calls[0]), c.box);  // the dark container
    const std::size_t field = c.dialog.label ? 6 : 5;
    EXPECT_EQ(bounds(out.draw_calls[field]), c.field);
    EXPECT_EQ(captioned_button(out.draw_calls, "OK"), c.ok);
    EXPECT_EQ(captioned_button(out.draw_calls, "Voltar"), c.cancel);
    if (c.dialog.label) {
      EXPECT_EQ(glyph_text(out.draw_calls[5]), *c.dialog.label);
    }
  }
}

TEST(InputDialog, FieldHoldsTheKeyboardAndTheTextStartsSelected) {
  auto dialog = full(std::nullopt, true, "abc");
  EXPECT_EQ(dialog.input.selection_range(), (Range{{0, 3}}));
  Screen s;
  s.type("x");
  s.frame([&](UiFrame& f) {
    f.set_focus(5);
    EXPECT_EQ(dialog.build(f), InputDialogAnswer::None);
    EXPECT_EQ(f.focus, WidgetId{1000});
  });
  EXPECT_EQ(dialog.input.text, "x");  // typed over the selection in the first frame
  dialog.set_input_text("hello");
  EXPECT_EQ(dialog.input.selection_range(), (Range{{0, 5}}));
}

TEST(InputDialog, EscapeCancelsOnlyWhileNoWindowHoldsTheKeyboard) {
  InputDialogConfig config;
  config.layout = layout::Compact{"x"};
  config.escape_cancels = true;
  InputDialog dialog(config, 1000);
  Screen s;
  s.key(event::NamedKey::Escape);
  s.frame([&](UiFrame& f) {
    f.keyboard_claimed = true;
    EXPECT_EQ(dialog.build(f), InputDialogAnswer::None);
    EXPECT_TRUE(f.ctx.escape_pressed);
  });
  s.key(event::NamedKey::Escape);
  const auto out = s.frame([&](UiFrame& f) {
    EXPECT_EQ(dialog.build(f), InputDialogAnswer::Cancel);
    EXPECT_FALSE(f.ctx.escape_pressed);
  });
  EXPECT_TRUE(out.draw_calls.empty());

  dialog.escape_cancels = false;
  s.key(event::NamedKey::Escape);
  s.frame([&](UiFrame& f) { EXPECT_EQ(dialog.build(f), InputDialogAnswer::None); });
}

TEST(InputDialog, ButtonsAnswerAndOkClampsToTheLargestValue) {
  auto dialog = full(std::nullopt, true, "500");
  dialog.max_value = 99;
  Screen s;
  s.frame([&](UiFrame& f) { dialog.build(f); });
  s.pointer(460, 300);  // Cancel
  s.press();
  s.frame([&](UiFrame& f) { EXPECT_EQ(dialog.build(f), InputDialogAnswer::Cancel); });
  s.release();
  s.pointer(420, 300);  // OK
  s.press();
  s.frame([&](UiFrame& f) { EXPECT_EQ(dialog.build(f), InputDialogAnswer::Ok); });
  EXPECT_EQ(dialog.input.text, "99");
  EXPECT_EQ(dialog.input.selection_range(), (Range{{0, 2}}));
  // Text that is no number is left as it is.
  dialog.set_input_text("9999999999");
  s.key(event::NamedKey::Enter);
  s.frame([&](UiFrame& f) { EXPECT_EQ(dialog.build(f), InputDialogAnswer::Ok); });
  EXPECT_EQ(dialog.input.text, "9999999999");
}

TEST(InputDialog, ValuesAreWholeSignedNumbersInRange) {
  struct Case {
    const char* text;
    std::optional<std::int16_t> i16;
    std::optional<std::int32_t> i32;
  };
  const Case cases[] = {
      {"12", 12, 12},
      {"+12", 12, 12},
      {"-0", 0, 0},
      {"-32768", -32768, -32768},
      {"32767", 32767, 32767},
      {"32768", std::nullopt, 32768},
      {"-32769", std::nullopt, -32769},
      {"2147483647", std::nullopt, 2147483647},
      {"-2147483648", std::nullopt, -2147483647 - 1},
      {"2147483648", std::nullopt, std::nullopt},
      {"000000000000000000007", 7, 7},
      {"99999999999999999999999", std::nullopt, std::nullopt},
      {"1 2", std::nullopt, std::nullopt},
      {" 1", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"-", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {"1a", std::nullopt, std::nullopt},
      {"\xD9\xA1", std::nullopt, std::nullopt},  // a digit, but not an ASCII one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto dialog = full(std::nullopt, false, c.text);
    EXPECT_EQ(dialog.value_i16(), c.i16);
    EXPECT_EQ(dialog.value_i32(), c.i32);
  }
}

TEST(InputDialog, TexturesAndSizes) {
  const std::map<std::string, TextureSize> sizes = {{kFolder + "btn_ok.bmp", {44, 21}},
                                                    {kFolder + "sysbox_lu.bmp", {11, 11}},
                                                    {kFolder + "sysbox_ru.bmp", {11, 11}},
                                                    {kFolder + "sysbox_ld.bmp", {11, 11}}};
  auto dialog = full(std::nullopt, false);
  dialog.set_texture_sizes(size_lookup(sizes));
  EXPECT_EQ(dialog.button_size.x, 44.0F);
  EXPECT_TRUE(dialog.container.has_textures);

  // Skinned: the sysbox frame, black label text, a shaded field.
  dialog.textured = true;
  dialog.label = "Amount";
  Screen s;
  const auto out = s.frame([&](UiFrame& f) { dialog.build(f); });
  EXPECT_EQ(kelvanor::test_support::image_of(out.draw_calls[0]), kFolder + "sysbox_lu.bmp");
  EXPECT_EQ(glyph_text(out.draw_calls[9]), "Amount");
  kelvanor::test_support::expect_color(kelvanor::test_support::top_color(out.draw_calls[9]),
                                       {0, 0, 0, 1});
  kelvanor::test_support::expect_color(kelvanor::test_support::top_color(out.draw_calls[10]),
                                       {0.15F, 0.15F, 0.2F, 0.3F});

  const auto paths = InputDialog::grf_texture_paths();
  ASSERT_EQ(paths.size(), 15U);
  EXPECT_EQ(paths[0], kFolder + "sysbox_lu.bmp");
  EXPECT_EQ(paths[8], kFolder + "sysbox_rd.bmp");
  EXPECT_EQ(paths[9], kFolder + "btn_ok.bmp");
  EXPECT_EQ(paths[14], kFolder + "btn_cancel_b.bmp");
  EXPECT_EQ(DropQuantityDialog::grf_texture_paths().size(), 15U);
}

// ---- the drop prompt

struct Drop {
  Screen s;
  kelvanor::test_support::GameRecords records;
  DropQuantityDialog dialog{7, 25, "Apple"};

  std::vector<events::GameEvent> frame() { return s.windows_frame(records.data(), dialog).events; }
};

void expect_drop(const std::vector<events::GameEvent>& got, std::int16_t count) {
  ASSERT_EQ(got.size(), 1U);
  const auto* drop = got[0].get<events::DropItem>();
  ASSERT_NE(drop, nullptr);
  EXPECT_EQ(drop->inventory_index, 7U);
  EXPECT_EQ(drop->count, count);
}

void expect_close(const std::vector<events::GameEvent>& got) {
  ASSERT_EQ(got.size(), 1U);
  EXPECT_EQ(got[0].kind(), events::GameEventKind::CloseTransientDialog);
}

TEST(DropQuantityDialog, StackAmountClampedOnEnter) {
  Drop d;
  EXPECT_EQ(d.dialog.dialog.input.text, "25");
  EXPECT_EQ(d.dialog.dialog.input.selection_range(), (Range{{0, 2}}));
  EXPECT_EQ(d.dialog.dialog.id, 421U);
  EXPECT_TRUE(d.frame().empty());
  d.s.type("100");
  EXPECT_TRUE(d.frame().empty());
  EXPECT_EQ(d.dialog.dialog.input.text, "100");
  d.s.key(event::NamedKey::Enter);
  expect_drop(d.frame(), 25);
  EXPECT_EQ(d.dialog.dialog.input.text, "25");
}

TEST(DropQuantityDialog, NothingToDropClosesThePrompt) {
  for (const char* text : {"0", "", "12x"}) {
    SCOPED_TRACE(text);
    Drop d;
    d.dialog.dialog.set_input_text(text);
    d.s.key(event::NamedKey::Enter);
    expect_close(d.frame());
  }
  Drop d;
  d.s.type("a7");  // digits only
  d.frame();
  EXPECT_EQ(d.dialog.dialog.input.text, "7");
  d.s.key(event::NamedKey::Enter);
  expect_drop(d.frame(), 7);

  Drop escaped;
  escaped.s.key(event::NamedKey::Escape);
  expect_close(escaped.frame());
}

}  // namespace
}  // namespace input_dialog_test
