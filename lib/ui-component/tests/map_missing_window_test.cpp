#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <vector>

namespace map_missing_window_test {
namespace {

namespace events = kelvanor::game::event;
using events::GameEvent;
using events::GameEventKind;
using kelvanor::test_support::bounds;
using kelvanor::test_support::captioned_button;
using kelvanor::test_support::expect_color;
using kelvanor::test_support::glyph_text;
using kelvanor::test_support::is_text;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_component::game::MapMissingWindow;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiDrawCall;
using kelvanor::ui_core::UiFrame;
namespace event = kelvanor::ui_core::event;

// The notice on a 1024 × 768 surface: the panel at (342, 309).
constexpr float kPx = 342;
constexpr float kPy = 309;

struct Notice {
  Screen s;
  MapMissingWindow notice;
  std::vector<GameEventKind> events;

  Notice() { s.ctx.handle_event(event::Resized{1024, 768}); }
  std::vector<UiDrawCall> frame() {
    std::vector<GameEvent> raised;
    auto out = s.frame([&](UiFrame& f) { raised = notice.build(f); });
    events.clear();
    for (const auto& e : raised) {
      EXPECT_FALSE(e.has_payload());
      events.push_back(e.kind());
    }
    return std::move(out.draw_calls);
  }
  void click(float x, float y) {
    s.pointer(x, y);
    s.press();
    s.release();
  }
};

TEST(MapMissingWindow, PanelCentredOverTheDimmedScreen) {
  Notice n;
  n.notice.show("abc");
  const auto calls = n.frame();
  ASSERT_GE(calls.size(), 8U);
  const kelvanor::ui_core::Color border = {0.5F, 0.62F, 0.9F, 1};
  EXPECT_EQ(bounds(calls[0]), (Rect{0, 0, 1024, 768}));
  expect_color(top_color(calls[0]), {0, 0, 0, 0.55F});
  EXPECT_EQ(bounds(calls[1]), (Rect{kPx, kPy, 340, 150}));
  expect_color(top_color(calls[1]), {0.11F, 0.12F, 0.18F, 1});
  const Rect borders[] = {
      {kPx, kPy, 340, 1}, {kPx, kPy + 149, 340, 1}, {kPx, kPy, 1, 150}, {kPx + 339, kPy, 1, 150}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(bounds(calls[2 + i]), borders[i]);
    expect_color(top_color(calls[2 + i]), border);
  }
  // Title centred 8 + L below the top; the message 8 + 2.6 L below.
  ASSERT_TRUE(is_text(calls[6]));
  EXPECT_EQ(glyph_text(calls[6]), "Mapdatamissing");
  EXPECT_EQ(bounds(calls[6]).x, kPx + (340 - 16 * 8) / 2 + 1);
  EXPECT_EQ(bounds(calls[6]).y, kPy + 24 - 9);
  ASSERT_TRUE(is_text(calls[7]));
  EXPECT_EQ(glyph_text(calls[7]), "Map'abc'isnotinyourgamedata.");
  EXPECT_EQ(bounds(calls[7]).x, kPx + 17);
  EXPECT_EQ(bounds(calls[7]).y, std::round(kPy + 8 + 2.6F * 16) - 9);
  expect_color(top_color(calls[7]), {0.85F, 0.86F, 0.92F, 1});
  EXPECT_EQ(captioned_button(calls, "WarptoVudirivi"), (Rect{kPx + 20, kPy + 78, 300, 26}));
  EXPECT_EQ(captioned_button(calls, "ReturntoCharacterSelect"),
            (Rect{kPx + 20, kPy + 112, 300, 26}));
  EXPECT_TRUE(n.events.empty());
}

TEST(MapMissingWindow, ClosedDrawsNothing) {
  Notice n;
  n.click(kPx + 100, kPy + 90);
  EXPECT_TRUE(n.frame().empty());
  EXPECT_TRUE(n.events.empty());
}

TEST(MapMissingWindow, WarpStaysOpenAndReturnCloses) {
  Notice n;
  n.notice.show("abc");
  for (int i = 0; i < 2; ++i) {
    n.click(kPx + 100, kPy + 90);
    n.frame();
    EXPECT_EQ(n.events, std::vector<GameEventKind>{GameEventKind::SendRecoveryCommand});
    EXPECT_TRUE(n.notice.is_open());
  }
  n.click(kPx + 100, kPy + 120);
  EXPECT_FALSE(n.frame().empty());  // still drawn in the frame of the click
  EXPECT_EQ(n.events, std::vector<GameEventKind>{GameEventKind::ReturnToCharacterSelect});
  EXPECT_FALSE(n.notice.is_open());
  EXPECT_TRUE(n.frame().empty());
}

TEST(MapMissingWindow, SecondShowReplacesTheName) {
  Notice n;
  n.notice.show("abc");
  n.frame();
  n.notice.show("prt_fild08");
  const auto calls = n.frame();
  EXPECT_EQ(n.notice.map_name(), "prt_fild08");
  EXPECT_EQ(glyph_text(calls.at(7)), "Map'prt_fild08'isnotinyourgamedata.");
}

TEST(MapMissingWindow, DimmingLeavesThePointerToTheWindowsUnderIt) {
  // Two windows: one under the panel, one at the top left, built last.
  Notice n;
  n.notice.show("abc");
  bool clicked = false;
  std::vector<GameEvent> raised;
  const auto frame = [&] {
    n.s.frame([&](UiFrame& f) {
      f.window_at(8, 400, 300, 20, 312, 234);
      const Rect r = f.window_at(7, 100, 100, 20, 0, 0);
      clicked = f.button(70, {r.x, r.y + 30, 80, 20}, "", "", "", "OK").clicked;
      raised = n.notice.build(f);
    });
  };
  frame();
  // A click under the dimming reaches the window there.
  n.click(30, 45);
  frame();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(raised.empty());
  // The notice's button over the other window still answers, although the
  // window built last is not the one under the pointer.
  n.click(kPx + 100, kPy + 90);
  frame();
  EXPECT_FALSE(clicked);
  ASSERT_EQ(raised.size(), 1U);
  EXPECT_EQ(raised[0].kind(), GameEventKind::SendRecoveryCommand);
}

}  // namespace
}  // namespace map_missing_window_test
