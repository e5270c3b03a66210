#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <vector>

namespace frame_test {
namespace {

using kelvanor::ui_core::FocusState;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::StateCache;
using kelvanor::ui_core::UiContext;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;
using kelvanor::ui_core::Vec2;
using kelvanor::ui_core::WidgetId;
using kelvanor::ui_core::WindowDragOwner;
using kelvanor::ui_core::WindowOrder;
using kelvanor::ui_core::WindowPositions;
using kelvanor::ui_core::WindowState;
using kelvanor::ui_core::ZOrder;
namespace event = kelvanor::ui_core::event;
namespace state_id = kelvanor::ui_core::state_id;
using Ids = std::vector<WidgetId>;

// The frame's own helpers over the shared test screen.
struct Screen : kelvanor::test_support::Screen {
  WindowState window_state(WidgetId id) { return cache.get_or_default<WindowState>(id); }
  std::optional<WidgetId> drag_owner() {
    return cache.get_or_default<WindowDragOwner>(state_id::kWindowDragOwner).id;
  }
  Ids order() {
    Ids ids;
    frame([&](UiFrame& f) { ids = f.order_snapshot; });
    return ids;
  }
};

TEST(Rect, EdgesAreInside) {
  const Rect r{10, 20, 30, 40};
  for (const Vec2 p : {Vec2{10, 20}, Vec2{40, 60}, Vec2{25, 60}}) EXPECT_TRUE(r.contains(p));
  for (const Vec2 p : {Vec2{9.99F, 30}, Vec2{40.01F, 30}, Vec2{25, 60.01F}}) {
    EXPECT_FALSE(r.contains(p));
  }
}

TEST(UiFrame, PlacesWindowsCentredAndOnScreen) {
  struct Case {
    const char* name;
    float width, height;
    Vec2 saved;  // x < 0: none
    Rect want;
  };
  const Case cases[] = {
      {"centred by floor", 300, 201, {-1, 0}, {250, 199, 300, 201}},
      {"wider than the screen", 900, 100, {-1, 0}, {0, 250, 900, 100}},
      {"saved position", 300, 200, {10, 20}, {10, 20, 300, 200}},
      {"saved off screen", 300, 200, {700, 550}, {500, 400, 300, 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    if (c.saved.x >= 0) s.saved[800] = c.saved;
    Rect got;
    s.frame([&](UiFrame& f) { got = f.window(800, c.width, c.height, 20); });
    EXPECT_EQ(got, c.want);
    EXPECT_EQ(s.window_state(800).x, c.want.x);
    EXPECT_TRUE(s.window_state(800).positioned);
  }
  Screen s;
  s.frame([](UiFrame& f) {
    EXPECT_EQ(f.window_centered(1, 300, 201), (Rect{250, 199, 300, 201}));
    EXPECT_EQ(f.window_fixed(2, 50, 50, -10, 700), (Rect{-10, 700, 50, 50}));  // never clamped
    EXPECT_EQ(f.current_window, WidgetId{2});
  });
}

TEST(UiFrame, SavedPositionsOnlyAtTheFirstPlacement) {
  Screen s;
  s.saved[800] = {10, 20};
  s.frame([](UiFrame& f) { f.window(800, 100, 100, 20); });
  s.saved[800] = {30, 40};
  Rect got;
  s.frame([&](UiFrame& f) { got = f.window(800, 100, 100, 20); });
  EXPECT_EQ(got, (Rect{10, 20, 100, 100}));
}

TEST(UiFrame, TitleBarPressStartsADragDownToItsBottomEdge) {
  for (const float dy : {0.0F, 20.0F, 21.0F}) {
    Screen s;
    s.frame([](UiFrame& f) { f.window_at(800, 200, 150, 20, 100, 100); });
    s.pointer(150, 100 + dy);
    s.press();
    s.frame([](UiFrame& f) { f.window_at(800, 200, 150, 20, 100, 100); });
    const bool title = dy <= 20;
    EXPECT_EQ(s.window_state(800).dragging, title) << dy;
    EXPECT_EQ(s.drag_owner(), title ? std::optional<WidgetId>(800) : std::nullopt) << dy;
    if (title) {
      EXPECT_EQ(s.window_state(800).grab_dy, dy);
    }
  }
}

TEST(UiFrame, DragFollowsThePointerClampsAndEndsAfterRelease) {
  Screen s;
  s.frame([](UiFrame& f) { f.window_at(800, 200, 150, 20, 100, 100); });
  s.pointer(110, 105);
  s.press();
  s.frame([](UiFrame& f) { f.window_at(800, 200, 150, 20, 100, 100); });
  s.pointer(160, 205);
  Rect got;
  s.frame([&](UiFrame& f) { got = f.window_at(800, 200, 150, 20, 100, 100); });
  EXPECT_EQ(got, (Rect{150, 200, 200, 150}));
  s.pointer(-20, 5);  // the left edge would be at -30
  s.frame([&](UiFrame& f) { got = f.window_at(800, 200, 150, 20, 100, 100); });
  EXPECT_EQ(got, (Rect{0, 0, 200, 150}));
  EXPECT_EQ(s.window_state(800).x, 0.0F);  // the clamp is stored
  s.release();
  s.pointer(400, 400);
  s.frame([&](UiFrame& f) {
    // The drag ended when the frame began.
    EXPECT_FALSE(f.cache.get_or_default<WindowState>(800).dragging);
    got = f.window_at(800, 200, 150, 20, 100, 100);
  });
  EXPECT_EQ(got, (Rect{0, 0, 200, 150}));
  EXPECT_EQ(s.drag_owner(), std::nullopt);
}

TEST(UiFrame, OnlyTheHoveredWindowTakesThePointer) {
  Screen s;
  auto both = [](UiFrame& f) {
    f.window_at(1, 300, 300, 20, 100, 100);  // A, below
    f.window_at(2, 300, 300, 20, 150, 100);  // B, above
  };
  s.frame(both);
  s.pointer(200, 110);  // in both title bars
  s.press();
  std::vector<bool> available;
  s.frame([&](UiFrame& f) {
    EXPECT_EQ(f.hovered_window, WidgetId{2});
    f.window_at(1, 300, 300, 20, 100, 100);
    available.push_back(f.pointer_available());
    available.push_back(f.is_current_window_occluded());
    f.window_at(2, 300, 300, 20, 150, 100);
    available.push_back(f.pointer_available());
    available.push_back(f.is_current_window_occluded());
    f.window_at(3, 300, 300, 20, 150, 100);  // not in the order: never barred
    available.push_back(f.pointer_available());
  });
  EXPECT_EQ(available, (std::vector<bool>{false, true, true, false, true}));
  EXPECT_EQ(s.drag_owner(), std::optional<WidgetId>(3));
  EXPECT_FALSE(s.window_state(1).dragging);
  EXPECT_EQ(s.cache.get_or_default<ZOrder>(state_id::kZOrder).pending_raise, WidgetId{3});
}

TEST(UiFrame, LastWindowSeeingATitlePressWinsTheDrag) {
  Screen s;  // account screens: no order, nothing hovered
  s.pointer(200, 110);
  s.press();
  s.frame(
      [](UiFrame& f) {
        f.window_at(1, 300, 300, 20, 100, 100);
        f.window_at(2, 300, 300, 20, 150, 100);
      },
      false);
  EXPECT_FALSE(s.window_state(1).dragging);
  EXPECT_TRUE(s.window_state(2).dragging);
  EXPECT_EQ(s.drag_owner(), std::optional<WidgetId>(2));
}

TEST(UiFrame, RaisesShowInTheNextFrameWithinTheirClass) {
  struct Case {
    const char* name;
    WidgetId raised;
    Ids want;
  };
  const Case cases[] = {
      {"normal to the top of the normals", 1, {2, 1, 3}},
      {"the top one stays", 3, {1, 2, 3}},
      {"unknown id is added and raised", 9, {1, 2, 9, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Screen s;
    s.frame([](UiFrame& f) {
      f.ensure_in_z_order(1);
      f.ensure_in_z_order(2);
      f.ensure_in_z_order_with(3, WindowOrder::Above);
      f.ensure_in_z_order_with(1, WindowOrder::Topmost);  // present: keeps its class
    });
    EXPECT_EQ(s.order(), (Ids{1, 2, 3}));
    s.frame([&](UiFrame& f) {
      f.bring_to_front(c.raised);
      EXPECT_EQ(f.order_snapshot, (Ids{1, 2, 3}));  // not in this frame
    });
    EXPECT_EQ(s.order(), c.want);
  }
}

TEST(UiFrame, PressInsideAWindowRaisesIt) {
  Screen s;
  auto build = [](UiFrame& f) {
    f.window_at(1, 100, 100, 20, 0, 0);
    f.window_at(2, 100, 100, 20, 300, 0);
  };
  s.frame(build);
  s.pointer(50, 80);
  s.press();
  s.frame(build);
  EXPECT_EQ(s.order(), (Ids{2, 1}));
}

TEST(UiFrame, ModalSetBarsOtherWindows) {
  Screen s;
  s.pointer(50, 10);
  s.press();
  s.frame([](UiFrame& f) {
    const WidgetId modal[] = {611};
    f.set_modal(modal);
    f.window_at(612, 100, 100, 20, 0, 0);
    EXPECT_FALSE(f.pointer_available());
    EXPECT_TRUE(f.is_current_window_occluded());
    f.window_fixed(611, 100, 100, 300, 300);
    EXPECT_TRUE(f.pointer_available());
    EXPECT_FALSE(f.is_current_window_occluded());
    f.set_modal({});
    f.window_at(612, 100, 100, 20, 0, 0);
    EXPECT_TRUE(f.pointer_available());
  });
  // Only the window built after the set was lifted took the press.
  EXPECT_TRUE(s.window_state(612).dragging);
}

TEST(UiFrame, PopupsBlockFromTheNextFrameWhileRegistered) {
  Screen s;
  const Rect popup{0, 0, 200, 200};
  s.pointer(50, 50);
  std::vector<bool> available;
  auto window_then = [&](bool register_popup) {
    return [&, register_popup](UiFrame& f) {
      f.window_at(1, 300, 300, 20, 0, 0);
      available.push_back(f.pointer_available());
      if (register_popup) {
        f.begin_popup_layer(popup);
        f.current_window = WidgetId{1};
        available.push_back(f.pointer_available());  // after the layer: always
      }
    };
  };
  s.frame(window_then(true));   // frame N
  s.frame(window_then(true));   // N + 1: blocked
  s.frame(window_then(false));  // N + 2: still blocked by N + 1's rect
  s.frame(window_then(false));  // N + 3: free
  EXPECT_EQ(available, (std::vector<bool>{true, true, false, true, false, true}));
}

TEST(UiFrame, PassthroughWindowsAreNeverHovered) {
  Screen s;
  auto build = [](UiFrame& f) {
    f.window_at(1, 300, 300, 20, 0, 0);
    f.ensure_in_z_order(2);
    f.enter_window_passthrough(2, Rect{0, 0, 300, 300});
  };
  s.frame(build);
  s.pointer(50, 50);
  s.frame([&](UiFrame& f) {
    EXPECT_EQ(f.hovered_window, WidgetId{1});
    build(f);
  });
}

TEST(UiFrame, FocusIsCarriedInTheCache) {
  Screen s;
  s.frame([](UiFrame& f) { EXPECT_EQ(f.focus, std::nullopt); });
  EXPECT_EQ(s.cache.get<FocusState>(state_id::kFocusState), nullptr);  // nothing created
  s.frame([](UiFrame& f) {
    f.set_focus(5);
    EXPECT_EQ(f.focus, WidgetId{5});
  });
  s.frame([](UiFrame& f) { EXPECT_EQ(f.focus, WidgetId{5}); });
  s.frame([](UiFrame& f) { EXPECT_EQ(f.focus, WidgetId{7}); }, true, 7);
  s.frame([](UiFrame& f) { EXPECT_EQ(f.focus, WidgetId{5}); });
}

TEST(UiFrame, AccountWindowsFixedWhileTheContextSaysSo) {
  for (const bool fixed : {true, false}) {
    Screen s;
    s.ctx.fixed_account_windows = fixed;
    s.pointer(260, 205);  // in the title bar of the centred window
    s.press();
    s.frame(
        [](UiFrame& f) {
          EXPECT_EQ(f.window_account(1, 300, 201, 20), (Rect{250, 199, 300, 201}));
        },
        false);
    EXPECT_EQ(s.drag_owner().has_value(), !fixed) << fixed;
  }
}

TEST(UiFrame, CancelledDragStopsFollowing) {
  Screen s;
  s.pointer(110, 105);
  s.press();
  s.frame([](UiFrame& f) { f.window_at(800, 200, 150, 20, 100, 100); });
  ASSERT_TRUE(s.window_state(800).dragging);
  s.pointer(300, 300);
  Rect got;
  s.frame([&](UiFrame& f) {
    f.cancel_current_window_drag();  // no current window yet: nothing
    f.cancel_window_drag(801);       // another window: the owner stays
    EXPECT_EQ(f.cache.get<WindowState>(801), nullptr);
    got = f.window_at(800, 200, 150, 20, 100, 100);
    f.cancel_current_window_drag();
  });
  EXPECT_EQ(got, (Rect{290, 295, 200, 150}));
  EXPECT_FALSE(s.window_state(800).dragging);
  EXPECT_EQ(s.drag_owner(), std::nullopt);
  s.frame([&](UiFrame& f) { got = f.window_at(800, 200, 150, 20, 100, 100); });
  EXPECT_EQ(got, (Rect{290, 295, 200, 150}));
}

TEST(UiFrame, FinishHandsOverListsAndFlags) {
  Screen s;
  const auto out = s.frame([](UiFrame& f) {
    f.draw_calls.emplace_back();
    f.overlay_calls.resize(2);
    f.pointer_on_control = true;
    EXPECT_EQ(f.time, 1.5F);
    EXPECT_FALSE(f.keyboard_claimed);
  });
  EXPECT_EQ(out.draw_calls.size(), 1U);
  EXPECT_EQ(out.overlay_calls.size(), 2U);
  EXPECT_FALSE(out.pointer_used);
  EXPECT_TRUE(out.pointer_on_control);
}

}  // namespace
}  // namespace frame_test
