#include <kelvanor/ui_core/frame.hpp>

#include <kelvanor/test_support/ui_screen.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace drag_drop_test {
namespace {

using kelvanor::test_support::bounds;
using kelvanor::test_support::image_of;
using kelvanor::test_support::Screen;
using kelvanor::test_support::top_color;
using kelvanor::ui_core::DragPayload;
using kelvanor::ui_core::DragState;
using kelvanor::ui_core::Rect;
using kelvanor::ui_core::UiFrame;
using kelvanor::ui_core::UiFrameOutput;
namespace frame = kelvanor::ui_core::frame;
namespace state_id = kelvanor::ui_core::state_id;
using Payload = std::optional<DragPayload>;

const Rect kInventory{0, 0, 200, 200};
const Rect kEquipment{400, 0, 200, 200};
const Rect kItem{10, 10, 24, 24};

// The in-game order: the inventory (a source), the equipment (a drop zone),
// then the icon. Records what the zone and the icon answered.
struct Drag {
  Screen s;
  std::string icon = "item.bmp";
  std::vector<Payload> dropped;  // the equipment's zone
  std::vector<Payload> outside;  // released outside every zone
  std::vector<Payload> info;

  UiFrameOutput frame() {
    return s.frame([&](UiFrame& f) {
      f.window_at(800, kInventory.width, kInventory.height, 17, kInventory.x, kInventory.y);
      if (f.ctx.left_pressed && kItem.contains(f.ctx.pointer)) {
        f.drag_source(800, 42, icon, 24, 24);
      }
      f.window_at(900, kEquipment.width, kEquipment.height, 17, kEquipment.x, kEquipment.y);
      dropped.push_back(f.drop_zone(kEquipment));
      outside.push_back(f.draw_drag_icon());
      info.push_back(f.drag_info());
    });
  }
  void press_item() {
    s.pointer(20, 20);
    s.press();
    frame();
  }
};

const DragPayload kPayload{800, 42};

TEST(DragAndDrop, PlainClickAndShortMovesMakeNoDrag) {
  for (const float dx : {0.0F, 4.0F}) {
    SCOPED_TRACE(dx);
    Drag d;
    d.press_item();
    d.s.pointer(20 + dx, 20);
    const auto out = d.frame();
    EXPECT_TRUE(out.draw_calls.empty());
    d.s.release();
    d.frame();
    d.frame();
    for (const auto& list : {d.dropped, d.outside, d.info}) {
      for (const auto& p : list) EXPECT_EQ(p, std::nullopt);
    }
    EXPECT_FALSE(frame::drag_active(d.s.cache));
  }
}

TEST(DragAndDrop, FiveAwayDrawsTheIconThatFrame) {
  Drag d;
  d.press_item();
  d.s.pointer(23, 24);  // exactly 5 px away
  const auto out = d.frame();
  ASSERT_EQ(out.draw_calls.size(), 1U);
  EXPECT_EQ(image_of(out.draw_calls[0]), "item.bmp");
  EXPECT_EQ(bounds(out.draw_calls[0]), (Rect{11, 12, 24, 24}));
  const auto color = top_color(out.draw_calls[0]);
  EXPECT_EQ(color[3], 0.8F);
  EXPECT_EQ(color[0], 1.0F);
  EXPECT_EQ(d.info.back(), kPayload);
  EXPECT_TRUE(frame::drag_active(d.s.cache));
}

TEST(DragAndDrop, AnItemWithoutPictureDragsNoIcon) {
  Drag d;
  d.icon.clear();
  d.press_item();
  d.s.pointer(60, 60);
  const auto out = d.frame();
  EXPECT_TRUE(out.draw_calls.empty());
  EXPECT_EQ(d.info.back(), kPayload);
}

TEST(DragAndDrop, ReleaseOverAZoneGoesToTheZoneOnly) {
  Drag d;
  d.press_item();
  d.s.pointer(450, 50);
  d.frame();
  d.s.release();
  const auto out = d.frame();
  EXPECT_EQ(d.dropped.back(), kPayload);
  EXPECT_EQ(d.outside.back(), std::nullopt);
  EXPECT_TRUE(out.draw_calls.empty());
  EXPECT_FALSE(frame::drag_active(d.s.cache));
}

TEST(DragAndDrop, ReleaseOverTheWorldIsReportedOnceThenIdle) {
  Drag d;
  d.press_item();
  d.s.pointer(300, 400);
  d.frame();
  d.s.release();
  d.frame();
  d.frame();
  EXPECT_EQ(d.outside, (std::vector<Payload>{std::nullopt, std::nullopt, kPayload, std::nullopt}));
  for (const auto& p : d.dropped) EXPECT_EQ(p, std::nullopt);
  d.s.frame([](UiFrame& f) { EXPECT_FALSE(f.drag_info().has_value()); });
}

TEST(DragAndDrop, CoveredZoneDoesNotReceive) {
  Drag d;
  d.press_item();
  d.s.pointer(450, 50);
  d.frame();
  d.s.release();
  // A window above the equipment at the pointer: the release falls outside.
  d.s.frame([](UiFrame& f) {
    f.ensure_in_z_order(1);
    f.enter_window(1, Rect{420, 20, 100, 100});
  });
  d.frame();
  EXPECT_EQ(d.dropped.back(), std::nullopt);
  EXPECT_EQ(d.outside.back(), kPayload);
}

TEST(DragAndDrop, DragActiveOnAFreshCacheCreatesNothing) {
  Screen s;
  EXPECT_FALSE(frame::drag_active(s.cache));
  EXPECT_EQ(s.cache.get<DragState>(state_id::kDragState), nullptr);
  s.frame([](UiFrame& f) { EXPECT_FALSE(f.drag_info().has_value()); });
  EXPECT_NE(s.cache.get<DragState>(state_id::kDragState), nullptr);
}

}  // namespace
}  // namespace drag_drop_test
