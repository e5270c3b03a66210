#include <kelvanor/ui_core/state.hpp>

#include <gtest/gtest.h>

namespace state_test {
namespace {

using kelvanor::ui_core::StateCache;
using kelvanor::ui_core::Vec2;
using kelvanor::ui_core::WindowPositions;
using kelvanor::ui_core::WindowState;
namespace state_id = kelvanor::ui_core::state_id;

// Records of the kinds widgets keep.
struct SliderLike {
  bool dragging = false;
};
struct DragLike {
  int payload = 0;
  float icon_size = 24.0F;
};

TEST(StateCache, ReservedIdsAreTheSixLargest) {
  EXPECT_EQ(state_id::kDragState, static_cast<std::uint32_t>(-1));
  EXPECT_EQ(state_id::kZOrder, static_cast<std::uint32_t>(-2));
  EXPECT_EQ(state_id::kWindowRects, static_cast<std::uint32_t>(-3));
  EXPECT_EQ(state_id::kFocusState, static_cast<std::uint32_t>(-4));
  EXPECT_EQ(state_id::kPopupBlockers, static_cast<std::uint32_t>(-5));
  EXPECT_EQ(state_id::kWindowDragOwner, 4294967290U);
}

TEST(StateCache, GetOrDefaultKeepsOneRecordPerIdAndType) {
  StateCache cache;
  cache.get_or_default<WindowState>(800).x = 10;
  EXPECT_EQ(cache.get_or_default<WindowState>(800).x, 10.0F);
  // One id holds one record of each type.
  cache.get_or_default<SliderLike>(800).dragging = true;
  EXPECT_EQ(cache.get_or_default<WindowState>(800).x, 10.0F);
  EXPECT_FALSE(cache.get_or_default<WindowState>(801).positioned);
  EXPECT_TRUE(cache.get<SliderLike>(800)->dragging);
  EXPECT_EQ(cache.get<SliderLike>(801), nullptr);
}

TEST(StateCache, GetNeverCreates) {
  StateCache cache;
  EXPECT_EQ(cache.get<DragLike>(state_id::kDragState), nullptr);
  EXPECT_EQ(cache.get<DragLike>(state_id::kDragState), nullptr);
  EXPECT_EQ(cache.get_or_default<DragLike>(state_id::kDragState).icon_size, 24.0F);
  ASSERT_NE(cache.get<DragLike>(state_id::kDragState), nullptr);
  EXPECT_EQ(cache.get<DragLike>(state_id::kDragState)->payload, 0);
}

TEST(StateCache, SetReplacesAndClearDropsAll) {
  StateCache cache;
  cache.set<DragLike>(5, DragLike{7, 10.0F});
  cache.set<DragLike>(5, DragLike{8, 12.0F});
  EXPECT_EQ(cache.get<DragLike>(5)->payload, 8);
  cache.get_or_default<WindowState>(800).x = 3;
  cache.clear();
  EXPECT_EQ(cache.get<DragLike>(5), nullptr);
  EXPECT_EQ(cache.get_or_default<WindowState>(800).x, 0.0F);
}

TEST(StateCache, ExtractsEveryWindowPosition) {
  StateCache cache;
  auto& inventory = cache.get_or_default<WindowState>(800);
  inventory.x = 10;
  inventory.y = 20;
  inventory.positioned = true;
  (void)cache.get_or_default<WindowState>(1400);  // asked for, never placed
  cache.get_or_default<SliderLike>(800).dragging = true;
  cache.get_or_default<SliderLike>(900);
  EXPECT_EQ(cache.extract_window_positions(),
            (WindowPositions{{800, Vec2{10, 20}}, {1400, Vec2{0, 0}}}));
  EXPECT_TRUE(StateCache{}.extract_window_positions().empty());
}

}  // namespace
}  // namespace state_test
