#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace widgets_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::image_of;
using kelvanor::test_support::is_text;
using kelvanor::test_support::is_white;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_core::Color;
using kelvanor::ui_core::DragResponse;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::SliderResponse;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;
using kelvanor::ui_core::WidgetId;
using kelvanor::ui_core::WidgetResponse;
namespace event = kelvanor::ui_core::event;

constexpr const char* kNormal = "btn.bmp";
constexpr const char* kHovered = "btn_a.bmp";
constexpr const char* kPressed = "btn_b.bmp";
const Rect kButton{100, 100, 60, 20};

std::tuple<bool, bool, bool, bool, bool> fields(const WidgetResponse& r) {
  return {r.clicked, r.double_clicked, r.right_clicked, r.hovered, r.focused};
}

// ---- text runs

TEST(UiFrameText, RunsPlaceTheirPenAndSkipEmptyText) {
  Screen s;
  const Color red = {1, 0, 0, 1};
  const Color shadow = {0, 0, 0, 0.5F};
  const auto out = s.frame([&](UiFrame& f) {
    f.text(10, 50, "", red);
    f.text(10, 50, "ab", red);
    f.text_centered(10, 50, 100, "ab", red);  // 10 + (100 − 16) / 2
    f.text_right(200, 50, "ab", red);
    f.text_with_shadow(10, 80, "ab", red, shadow);
    f.text_with_shadow(10, 90, "ab", red, std::nullopt);
    f.colored_text(10, 100, "a^00FF00b", red);
  });
  const auto& calls = out.draw_calls;
  ASSERT_EQ(calls.size(), 7U);
  for (const auto& call : calls) EXPECT_TRUE(is_text(call));
  // The fake glyph sits one pixel right of the pen.
  const float pens[] = {10, 52, 184, 11, 10, 10, 10};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(bounds(calls[i]).x, pens[i] + 1) << i;
  expect_color(top_color(calls[3]), shadow);
  expect_color(top_color(calls[4]), red);
  EXPECT_EQ(glyph_text(calls[6]), "ab");
  expect_color(kelvanor::test_support::color_of(calls[6].vertices[4]), {0, 1, 0, 1});
}

TEST(UiFrameText, BoldRunAsksTheAtlasForTheBoldGlyphs) {
  struct Recording : kelvanor::test_support::FakeFontAtlas {
    mutable std::u32string asked;
    kelvanor::ui_core::GlyphInfo glyph(char32_t c) const override {
      asked.push_back(c);
      return FakeFontAtlas::glyph(c);
    }
  };
  Recording font;
  kelvanor::ui_core::StateCache cache;
  kelvanor::ui_core::UiContext ctx(800, 600);
  UiFrame f(ctx, font, cache, 0, false, std::nullopt, {});
  f.text_bold(0, 20, "A\xC3\xA9", {1, 1, 1, 1});
  EXPECT_EQ(font.asked, (std::u32string{0xF041, 0xE9}));
  EXPECT_EQ(f.draw_calls.size(), 1U);
}

// ---- buttons

TEST(UiFrameButton, CaptionsShowTranslatedOnlyOnAWholeMatch) {
  struct Case {
    const char* caption;
    const char* shown;
  };
  const Case cases[] = {
      {"Cancel", "Voltar"},     {"cancel", "Voltar"}, {"CANCEL", "CANCEL"},
      {"Cancel ", "Cancel"},  // the space has no glyph quad, so no translation
      {"Cancelar", "Cancelar"}, {"Yes", "Sim"},       {"no", "Nao"},
      {"Previous", "Ant."},     {"next", "Prox."},    {"OK", "OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    Screen s;
    s.textures_loaded = true;  // a caption always draws the themed look
    const auto out =
        s.frame([&](UiFrame& f) { f.button(1, kButton, kNormal, kHovered, kPressed, c.caption); });
    ASSERT_EQ(out.draw_calls.size(), 4U);
    EXPECT_EQ(glyph_text(out.draw_calls[3]), c.shown);
  }
}

TEST(UiFrameButton, ImagesWithoutCaptionOnlyWhenTexturesAreLoaded) {
  Screen s;
  auto build = [](UiFrame& f) { f.button(1, kButton, kNormal, kHovered, kPressed, ""); };
  auto out = s.frame(build);
  ASSERT_EQ(out.draw_calls.size(), 3U);  // the themed face without text
  for (const auto& call : out.draw_calls) EXPECT_TRUE(is_white(call));

  s.textures_loaded = true;
  std::vector<std::string> images;
  std::vector<WidgetResponse> responses;
  auto record = [&](UiFrame& f) {
    responses.push_back(f.button(1, kButton, kNormal, kHovered, kPressed, ""));
    ASSERT_EQ(f.draw_calls.size(), 1U);
    EXPECT_EQ(bounds(f.draw_calls[0]), kButton);
    images.push_back(image_of(f.draw_calls[0]));
  };
  s.frame(record);  // pointer away
  s.pointer(110, 110);
  s.frame(record);
  s.press();
  const auto pressed = s.frame(record);
  s.frame(record);  // held
  s.release();
  s.frame(record);
  EXPECT_EQ(images, (std::vector<std::string>{kNormal, kHovered, kPressed, kPressed, kHovered}));
  using F = std::tuple<bool, bool, bool, bool, bool>;
  EXPECT_EQ(fields(responses[2]), (F{true, false, false, true, true}));  // clicked once
  EXPECT_EQ(fields(responses[3]), (F{false, false, false, true, true}));
  EXPECT_TRUE(pressed.pointer_used);
  EXPECT_TRUE(pressed.pointer_on_control);
}

TEST(UiFrameButton, CoveredButtonReportsOnlyItsFocus) {
  Screen s;
  auto windows = [](UiFrame& f) {
    f.window_at(1, 300, 300, 20, 0, 0);  // below
    f.window_at(2, 300, 300, 20, 50, 0);
  };
  s.frame(windows);
  s.pointer(110, 110);
  s.press();
  s.ctx.handle_event(event::MouseButton{event::PointerButton::Right, true});
  WidgetResponse covered;
  const auto out = s.frame(
      [&](UiFrame& f) {
        f.window_at(1, 300, 300, 20, 0, 0);
        covered = f.button(11, kButton, kNormal, kHovered, kPressed, "OK");
        f.window_at(2, 300, 300, 20, 50, 0);
      },
      true, WidgetId{11});
  using F = std::tuple<bool, bool, bool, bool, bool>;
  EXPECT_EQ(fields(covered), (F{false, false, false, false, true}));
  // The pointer is still over the interface: the press is not the world's.
  EXPECT_TRUE(out.pointer_used);
  EXPECT_FALSE(out.pointer_on_control);
}

// While a modal prompt holds the pointer, a window under it reacts to
// nothing, yet a press on it never reaches the world below: two presses of
// a double click there are no walk.
TEST(UiFrameButton, AWindowBarredByAModalPromptStillHoldsThePointer) {
  Screen s;
  s.pointer(110, 110);
  s.press();
  s.ctx.double_clicked = true;
  WidgetResponse body;
  const auto out = s.frame([&](UiFrame& f) {
    const WidgetId prompt[] = {99};
    f.set_modal(prompt);
    const auto rect = f.window_at(1, 300, 300, 20, 0, 0);
    body = f.interact(1, rect);
  });
  using F = std::tuple<bool, bool, bool, bool, bool>;
  EXPECT_EQ(fields(body), (F{false, false, false, false, false}));
  EXPECT_TRUE(out.pointer_used);
  EXPECT_FALSE(out.pointer_on_control);

  // Off every window the pointer is the world's, prompt or not.
  s.pointer(400, 400);
  const auto away = s.frame([&](UiFrame& f) {
    const WidgetId prompt[] = {99};
    f.set_modal(prompt);
    (void)f.interact(1, f.window_at(1, 300, 300, 20, 0, 0));
  });
  EXPECT_FALSE(away.pointer_used);
  // The window as drawn: a press made after the pointer came back onto it,
  // before the next frame, is the interface's; one beside it the world's.
  EXPECT_TRUE(kelvanor::ui_core::on_interface(away.pointer_rects, {300, 300}));
  EXPECT_FALSE(kelvanor::ui_core::on_interface(away.pointer_rects, {301, 300}));
  EXPECT_TRUE(kelvanor::ui_core::on_interface(out.pointer_rects, {0, 0}));
}

TEST(UiFrameButton, HoveredClickTakesTheFocusInteractLeavesTheControlFlag) {
  Screen s;
  s.pointer(110, 110);
  s.press();
  s.ctx.handle_event(event::MouseButton{event::PointerButton::Right, true});
  s.ctx.double_clicked = true;
  WidgetResponse r;
  const auto out = s.frame([&](UiFrame& f) {
    f.set_focus(5);
    r = f.interact(7, kButton);
    EXPECT_EQ(f.focus, WidgetId{7});
    EXPECT_EQ(f.draw_calls.size(), 0U);
  });
  using F = std::tuple<bool, bool, bool, bool, bool>;
  EXPECT_EQ(fields(r), (F{true, true, true, true, true}));
  EXPECT_TRUE(out.pointer_used);
  EXPECT_FALSE(out.pointer_on_control);
  s.frame([](UiFrame& f) { EXPECT_EQ(f.focus, WidgetId{7}); });
}

TEST(UiFrameButton, TextButtonKeepsItsCaptionAndShowsThePress) {
  Screen s;
  s.textures_loaded = true;
  s.pointer(110, 110);
  s.press();
  const auto out = s.frame([](UiFrame& f) { f.text_button(1, kButton, "Cancel"); });
  ASSERT_EQ(out.draw_calls.size(), 4U);
  EXPECT_EQ(glyph_text(out.draw_calls[3]), "Cancel");
  expect_color(top_color(out.draw_calls[1]), kelvanor::ui_core::rgb_bytes(191, 201, 230));
}

// ---- check boxes

TEST(UiFrameCheckbox, PressFlipsOnceAndDrawsTheNewValue) {
  Screen s;
  bool checked = false;
  s.pointer(110, 110);
  s.press();
  const Rect box{100, 100, 20, 20};
  auto out = s.frame(
      [&](UiFrame& f) { EXPECT_TRUE(f.checkbox(3, box, checked, "off.bmp", "on.bmp").clicked); });
  EXPECT_TRUE(checked);
  ASSERT_EQ(out.draw_calls.size(), 3U);
  EXPECT_EQ(bounds(out.draw_calls[0]), box);
  EXPECT_EQ(bounds(out.draw_calls[1]), (Rect{101, 101, 18, 18}));
  EXPECT_EQ(bounds(out.draw_calls[2]), (Rect{102, 102, 16, 16}));
  expect_color(top_color(out.draw_calls[0]), {0.6F, 0.6F, 0.65F, 1});
  expect_color(top_color(out.draw_calls[2]), {0.286F, 0.4F, 0.7F, 1});
  EXPECT_TRUE(out.pointer_on_control);

  out = s.frame([&](UiFrame& f) { f.checkbox(3, box, checked, "off.bmp", "on.bmp"); });  // held
  EXPECT_TRUE(checked);

  s.textures_loaded = true;
  out = s.frame([&](UiFrame& f) {
    f.draw_checkbox(box, true, "off.bmp", "on.bmp");
    f.checkbox_display(box, false, "off.bmp", "on.bmp");
  });
  ASSERT_EQ(out.draw_calls.size(), 2U);
  EXPECT_EQ(image_of(out.draw_calls[0]), "on.bmp");
  EXPECT_EQ(image_of(out.draw_calls[1]), "off.bmp");
}

// ---- slider and drag handles

TEST(UiFrameSlider, FollowsThePointerClampsAndReportsTheReleaseOnce) {
  Screen s;
  const Rect track{0, 100, 108, 12};
  float value = 0;
  std::vector<SliderResponse> responses;
  std::vector<UiDrawCall> last;
  auto build = [&](UiFrame& f) {
    responses.push_back(f.slider(4, track, value, 0, 100));
    last = f.draw_calls;
  };
  s.pointer(54, 106);
  s.press();
  s.frame(build);
  EXPECT_FLOAT_EQ(value, 50.0F);
  ASSERT_EQ(last.size(), 3U);
  EXPECT_EQ(bounds(last[0]), (Rect{0, 104, 108, 4}));
  EXPECT_EQ(bounds(last[1]), (Rect{0, 104, 50, 4}));
  EXPECT_EQ(bounds(last[2]), (Rect{50, 100, 8, 12}));  // knob of 50 at x 50
  s.pointer(54, 106);
  s.frame(build);       // no movement: no change
  s.pointer(500, 300);  // past the right end, off the slider
  s.frame(build);
  EXPECT_FLOAT_EQ(value, 100.0F);
  s.release();
  s.frame(build);
  s.frame(build);
  ASSERT_EQ(responses.size(), 5U);
  const bool changed[] = {true, false, true, false, false};
  const bool released[] = {false, false, false, true, false};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(responses[i].changed, changed[i]) << i;
    EXPECT_EQ(responses[i].released, released[i]) << i;
  }
  EXPECT_FLOAT_EQ(value, 100.0F);
}

TEST(UiFrameSlider, ZeroWidthOrEqualEndsNeverMove) {
  Screen s;
  float value = 3;
  s.pointer(0, 5);
  s.press();
  const auto out = s.frame([&](UiFrame& f) {
    EXPECT_FALSE(f.slider(4, Rect{0, 0, 0, 10}, value, 0, 10).changed);
    EXPECT_FALSE(f.slider(5, Rect{0, 0, 100, 10}, value, 3, 3).changed);  // 3 + 0 × t
  });
  EXPECT_EQ(value, 3.0F);
  EXPECT_EQ(bounds(out.draw_calls.back()).x, 0.0F);  // the knob at the left end
}

TEST(UiFrameDragHandle, DeltaIsTotalMovementAndStartsOnce) {
  Screen s;
  const Rect grip{10, 10, 20, 20};
  std::vector<DragResponse> responses;
  auto build = [&](UiFrame& f) { responses.push_back(f.drag_handle(6, grip, true)); };
  s.pointer(20, 20);
  s.press();
  s.frame(build);
  s.pointer(50, 20);  // off the handle: the drag goes on
  s.frame(build);
  s.pointer(40, 20);
  s.frame(build);
  s.release();
  s.frame(build);
  ASSERT_EQ(responses.size(), 4U);
  EXPECT_TRUE(responses[0].started);
  EXPECT_TRUE(responses[0].dragging);
  EXPECT_FALSE(responses[1].started);
  EXPECT_FALSE(responses[1].hovered);
  EXPECT_EQ(responses[1].delta.x, 30.0F);
  EXPECT_EQ(responses[2].delta.x, 20.0F);
  EXPECT_EQ(responses[2].delta.y, 0.0F);
  EXPECT_FALSE(responses[3].dragging);
  EXPECT_EQ(responses[3].delta.x, 0.0F);

  // A disabled handle is hovered but never starts.
  Screen t;
  t.pointer(20, 20);
  t.press();
  const auto out = t.frame([&](UiFrame& f) {
    const auto d = f.drag_handle(6, grip, false);
    EXPECT_TRUE(d.hovered);
    EXPECT_FALSE(d.started || d.dragging);
  });
  EXPECT_TRUE(out.pointer_used && out.pointer_on_control);
}

TEST(UiFrameResizeHandle, GripQuarterOrImage) {
  Screen s;
  const Rect grip{100, 100, 16, 16};
  auto build = [&](UiFrame& f) { f.resize_handle(8, grip); };
  auto out = s.frame(build);
  ASSERT_EQ(out.draw_calls.size(), 1U);
  EXPECT_EQ(bounds(out.draw_calls[0]), (Rect{108, 108, 8, 8}));
  expect_color(top_color(out.draw_calls[0]), {0.4F, 0.4F, 0.5F, 1});
  s.pointer(101, 101);
  out = s.frame(build);
  expect_color(top_color(out.draw_calls[0]), {0.7F, 0.7F, 0.8F, 1});
  s.textures_loaded = true;
  out = s.frame(build);
  EXPECT_EQ(image_of(out.draw_calls[0]), "data/texture/유저인터페이스/btn_resize.bmp");
  EXPECT_EQ(bounds(out.draw_calls[0]), grip);
}

// ---- others

TEST(UiFrameScroll, FirstAreaUnderThePointerTakesTheWholeWheel) {
  Screen s;
  s.pointer(50, 50);
  s.ctx.handle_event(event::Wheel{event::WheelUnit::Line, 0, 2});
  s.frame([&](UiFrame& f) {
    EXPECT_EQ(f.take_scroll(Rect{200, 200, 10, 10}), 0.0F);  // elsewhere
    EXPECT_EQ(f.take_scroll(Rect{0, 0, 100, 100}), 2.0F);
    EXPECT_EQ(f.take_scroll(Rect{40, 40, 100, 100}), 0.0F);
    EXPECT_EQ(f.ctx.wheel, 0.0F);
  });
}

TEST(UiFrameTooltip, BoxAndTextGoToTheOverlayUnmoved) {
  Screen s;
  const auto out = s.frame([](UiFrame& f) { f.tooltip(790, 590, "abc"); });
  EXPECT_TRUE(out.draw_calls.empty());
  ASSERT_EQ(out.overlay_calls.size(), 2U);
  // From (x + 8, y + 8) to (x + 24 + 16, y + 16 + 16): off screen, not moved.
  EXPECT_EQ(bounds(out.overlay_calls[0]), (Rect{798, 598, 32, 24}));
  expect_color(top_color(out.overlay_calls[0]), {0, 0, 0, 0.85F});
  EXPECT_EQ(glyph_text(out.overlay_calls[1]), "abc");
  // Pen (802, 614): the fake glyph spans 1 right of it and 9 above.
  EXPECT_EQ(bounds(out.overlay_calls[1]).x, 803.0F);
  EXPECT_EQ(bounds(out.overlay_calls[1]).y, 605.0F);
}

TEST(Rect, ButtonsBottomRightRunLeftFromTheRightmost) {
  const auto rects = Rect{100, 100, 200, 80}.buttons_bottom_right(2, 50, 20, 5, 5, 3);
  EXPECT_EQ(rects, (std::vector<Rect>{{245, 155, 50, 20}, {192, 155, 50, 20}}));
  EXPECT_TRUE(Rect{}.buttons_bottom_right(0, 50, 20, 5, 5, 3).empty());
}

}  // namespace
}  // namespace widgets_test
