#include <kelvanor/ui_component/game/confirm_dialog.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace confirm_dialog_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_text;
using kelvanor::test_support::Screen;
using kelvanor::test_support::size_lookup;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::game::ConfirmDialog;
using kelvanor::ui_component::game::ConfirmResult;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::TextureSize;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;
namespace event = kelvanor::ui_core::event;
using Answers = std::vector<ConfirmResult>;

const std::string kFolder = "data/texture/유저인터페이스/";

// A dialog on the test screen with its callback's answers.
struct Dialog {
  Screen s;
  ConfirmDialog dialog;
  Answers answers;

  std::function<void(ConfirmResult)> recorder() {
    return [this](ConfirmResult r) { answers.push_back(r); };
  }
  UiFrameOutput frame() {
    return s.frame([&](UiFrame& f) { dialog.build(f); });
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    frame();
    s.release();
  }
};

TEST(ConfirmDialog, BoxCentredWithButtonsAtTheBottomRight) {
  struct Case {
    const char* name;
    bool has_cancel;
    std::string message;
    Rect box;
    Rect ok;
    std::optional<Rect> cancel;
    std::size_t text_calls;
  };
  // 8 pixels a character: 26 fit in the box, 20 beside the OK button, 15
  // beside both buttons.
  const std::string three_lines = "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee fffffff";
  const Case cases[] = {
      {"OK box", false, "a", {290, 280, 220, 40}, {463, 296, 42, 20}, std::nullopt, 1},
      {"OK and Cancel",
       true,
       "a",
       {290, 280, 220, 40},
       {418, 296, 42, 20},
       Rect{463, 296, 42, 20},
       1},
      {"empty message: one line, no glyph",
       false,
       "",
       {290, 280, 220, 40},
       {463, 296, 42, 20},
       std::nullopt,
       0},
      // Three lines of 16: the box grows by two lines and stays centred.
      {"three lines", false, three_lines, {290, 264, 220, 72}, {463, 312, 42, 20}, std::nullopt, 3},
      // The last line shares its rows with the buttons: one that would run
      // into them is wrapped again beside them, and the box grows.
      {"a line into the OK button",
       false,
       "aaaaaaaaaa bbbbbbbbbb",
       {290, 272, 220, 56},
       {463, 304, 42, 20},
       std::nullopt,
       2},
      {"a line into the Cancel button",
       true,
       "aaaaaaaaaa bbbbbb",
       {290, 272, 220, 56},
       {418, 304, 42, 20},
       Rect{463, 304, 42, 20},
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog d;
    d.dialog.show(c.message, c.has_cancel, nullptr);
    const auto out = d.frame();
    ASSERT_GE(out.draw_calls.size(), 5U);
    EXPECT_EQ(bounds(out.draw_calls[0]), c.box);
    expect_color(top_color(out.draw_calls[0]), {0.2F, 0.2F, 0.28F, 1});
    EXPECT_EQ(bounds(out.draw_calls[1]), (Rect{c.box.x, c.box.y, 220, 1}));
    expect_color(top_color(out.draw_calls[1]), {0.5F, 0.5F, 0.6F, 1});
    EXPECT_EQ(bounds(out.draw_calls[4]), (Rect{c.box.x + 219, c.box.y, 1, c.box.height}));
    EXPECT_EQ(captioned_button(out.draw_calls, "OK"), c.ok);
    EXPECT_EQ(captioned_button(out.draw_calls, "Voltar"), c.cancel);
    // Box, message lines, then the buttons (three shapes and a caption each).
    const std::size_t buttons = c.has_cancel ? 2 : 1;
    EXPECT_EQ(out.draw_calls.size(), 5 + c.text_calls + 4 * buttons);
    EXPECT_TRUE(d.dialog.state.has_value());
  }
}

TEST(ConfirmDialog, LinesFillTheTextAreaBaselineALineBelowTheirTop) {
  Dialog d;
  d.dialog.show("a", false, nullptr);
  auto out = d.frame();
  // Text area from 284 to the buttons' top at 296, narrower than a line: the
  // line starts at 284, its baseline at 300; the fake glyph stands 9 above.
  ASSERT_TRUE(is_text(out.draw_calls[5]));
  EXPECT_EQ(bounds(out.draw_calls[5]).x, 295.0F);
  EXPECT_EQ(bounds(out.draw_calls[5]).y, 291.0F);
  expect_color(top_color(out.draw_calls[5]), {1, 1, 1, 1});

  // A notice centres its line in the whole box: 284 + (32 − 16) / 2 = 292.
  d.dialog.show_message("a");
  out = d.frame();
  ASSERT_EQ(out.draw_calls.size(), 6U);
  EXPECT_EQ(bounds(out.draw_calls[5]).y, 292.0F + 16 - 9);
}

TEST(ConfirmDialog, SkinnedBoxIsTheStretchedPictureWithBlackText) {
  Dialog d;
  d.s.textures_loaded = true;
  d.dialog.has_grf_textures_ = true;
  d.dialog.box_size = {300, 50};
  d.dialog.show("a", true, nullptr);
  const auto out = d.frame();
  EXPECT_EQ(image_of(out.draw_calls[0]), kFolder + "win_msgbox.bmp");
  EXPECT_EQ(bounds(out.draw_calls[0]), (Rect{250, 275, 300, 50}));
  expect_color(top_color(out.draw_calls[1]), {0, 0, 0, 1});
  // The captions keep the drawn buttons: "Voltar" and "OK".
  EXPECT_TRUE(captioned_button(out.draw_calls, "Voltar").has_value());
  EXPECT_TRUE(captioned_button(out.draw_calls, "OK").has_value());
}

TEST(ConfirmDialog, ButtonsAndEnterAnswerOnceAndClose) {
  struct Case {
    const char* name;
    bool has_cancel;
    float px;  // where the press lands, at y 306; 0: Enter instead
    std::optional<ConfirmResult> want;
  };
  const Case cases[] = {
      {"OK", false, 480, ConfirmResult::Ok},
      {"Cancel", true, 480, ConfirmResult::Cancel},
      {"OK beside Cancel", true, 430, ConfirmResult::Ok},
      {"Enter", true, 0, ConfirmResult::Ok},
      {"a press elsewhere", true, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog d;
    d.dialog.show("Sure?", c.has_cancel, d.recorder());
    if (c.px == 0) {
      d.s.key(event::NamedKey::Enter);
      d.frame();
    } else {
      d.click(c.px, 306);
    }
    d.frame();
    EXPECT_EQ(d.answers, c.want ? Answers{*c.want} : Answers{});
    EXPECT_EQ(d.dialog.state.has_value(), !c.want.has_value());
    EXPECT_EQ(d.dialog.result, std::nullopt);  // `show` records nothing
  }
}

TEST(ConfirmDialog, CoversTheWholeScreenForThePointer) {
  Dialog d;
  d.dialog.show("a", false, nullptr);
  bool below_available = true;
  auto build = [&](UiFrame& f) {
    f.window_at(1, 100, 100, 20, 0, 0);
    below_available = f.pointer_available();
    d.dialog.build(f);
  };
  d.s.frame(build);
  d.s.pointer(10, 10);
  d.s.press();
  const auto out = d.s.frame(build);
  EXPECT_FALSE(below_available);
  EXPECT_TRUE(out.pointer_used);
}

TEST(ConfirmDialog, QuestionsRecordTheirAnswerForTheOwner) {
  Dialog d;
  d.dialog.result = ConfirmResult::Cancel;
  d.dialog.show_confirm("Trade?");
  EXPECT_EQ(d.dialog.result, std::nullopt);  // reset on opening
  d.s.key(event::NamedKey::Enter);
  d.frame();
  EXPECT_EQ(d.dialog.result, ConfirmResult::Ok);
  EXPECT_FALSE(d.dialog.state.has_value());
  // A notice and a plain dialog leave an untaken answer alone.
  d.dialog.show_message("Wait");
  d.dialog.show("Hi", false, nullptr);
  EXPECT_EQ(d.dialog.result, ConfirmResult::Ok);
}

TEST(ConfirmDialog, EscapeAnswersByTheButtonsAndIgnoresNotices) {
  struct Case {
    const char* name;
    bool has_cancel;
    ConfirmResult want;
  };
  for (const auto& c : {Case{"OK box", false, ConfirmResult::Ok},
                        Case{"OK and Cancel", true, ConfirmResult::Cancel}}) {
    SCOPED_TRACE(c.name);
    Dialog d;
    d.dialog.show("a", c.has_cancel, d.recorder());
    EXPECT_TRUE(d.dialog.escape());
    EXPECT_EQ(d.answers, Answers{c.want});
    EXPECT_FALSE(d.dialog.state.has_value());
    EXPECT_FALSE(d.dialog.escape());  // closed
  }
  Dialog d;
  d.dialog.show_message("Entrando, aguarde...");
  EXPECT_FALSE(d.dialog.escape());
  EXPECT_TRUE(d.dialog.state.has_value());
  d.s.key(event::NamedKey::Enter);
  d.frame();
  EXPECT_TRUE(d.dialog.state.has_value());  // no buttons: only its owner closes it

  d.dialog.show_confirm("Leave?");
  EXPECT_TRUE(d.dialog.escape());
  EXPECT_EQ(d.dialog.result, ConfirmResult::Cancel);
}

TEST(ConfirmDialog, ClosingDismissingAndReplacing) {
  Dialog d;
  d.dialog.dismiss();  // closed: nothing
  bool first_called = false;
  d.dialog.show("first", false, [&](ConfirmResult) { first_called = true; });
  d.dialog.show("second", true, d.recorder());  // the first callback is dropped uncalled
  d.dialog.close();
  EXPECT_FALSE(first_called);
  EXPECT_EQ(d.answers, Answers{ConfirmResult::Cancel});
  EXPECT_FALSE(d.dialog.state.has_value());

  d.dialog.show_confirm("third");
  d.dialog.close();  // the Escape answer, not recorded
  EXPECT_EQ(d.dialog.result, std::nullopt);

  d.dialog.show("fourth", false, d.recorder());
  d.dialog.dismiss();
  EXPECT_EQ(d.answers.size(), 1U);
  EXPECT_FALSE(d.dialog.state.has_value());
}

TEST(ConfirmDialog, CallbackMayOpenTheNextDialog) {
  Dialog d;
  d.dialog.show("first", false, [&](ConfirmResult) { d.dialog.show_message("next"); });
  d.s.key(event::NamedKey::Enter);
  d.frame();
  ASSERT_TRUE(d.dialog.state.has_value());
  EXPECT_EQ(d.dialog.state->message, "next");
}

TEST(ConfirmDialog, SizesFromTheButtonAndBoxPictures) {
  const std::map<std::string, TextureSize> sizes = {{kFolder + "btn_ok.bmp", {44, 21}},
                                                    {kFolder + "win_msgbox.bmp", {280, 120}}};
  ConfirmDialog d;
  d.set_texture_sizes([](const std::string&) { return std::nullopt; });
  EXPECT_EQ(d.button_size.x, 42.0F);
  EXPECT_EQ(d.box_size.y, 40.0F);
  d.set_texture_sizes(size_lookup(sizes));
  EXPECT_EQ(d.button_size.x, 44.0F);
  EXPECT_EQ(d.button_size.y, 21.0F);
  EXPECT_EQ(d.box_size.x, 280.0F);
  EXPECT_EQ(d.box_size.y, 120.0F);

  const auto paths = ConfirmDialog::grf_texture_paths();
  const std::vector<std::string> want = {"win_msgbox", "btn_ok",       "btn_ok_a",    "btn_ok_b",
                                         "btn_cancel", "btn_cancel_a", "btn_cancel_b"};
  ASSERT_EQ(paths.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) EXPECT_EQ(paths[i], kFolder + want[i] + ".bmp");
}

}  // namespace
}  // namespace confirm_dialog_test
