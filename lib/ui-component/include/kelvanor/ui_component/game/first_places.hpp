// Where the windows of the game screen's top half stand until the player
// moves them (their first places), for the windows whose own places could
// lie over one another: the basic information window in the top-left
// corner, the inventory and the equipment window under it, the minimap in
// the top-right corner, the hotkey bar at the middle of the top edge, and
// storage and the trade window right of the left column.
//
// One rule places them all, in that order: each keeps its own place unless
// it would cover a window placed before it that it keeps clear of, or stand
// under one (the title bar and buttons of a window that may go under
// another; the whole of a window that may not), where that window stands
// (`Standing`: its place once placed, or a saved one; else its own first
// place, as on a fresh screen); then it takes the nearest
// clear place in its own direction: the left column downwards, storage and
// the trade window downwards or leftwards, the hotkey bar rightwards along
// the top edge. The minimap never moves. Where the screen leaves no place
// clear of all, storage and the trade window keep clear at least of the bar
// and the minimap, which always stand above them (a click raises a window
// of the left column over them), and the bar keeps clear of the left
// column and lies over the minimap's left part. That needs a
// screen of 781 x 491, the inventory beside the trade window under the bar
// at its tallest; on a narrower one the trade window lies over the left
// column's right part, and narrower than 589 the bar stands at the top
// edge's right end, over the basic information window's buttons.
//
// Threads: any. Failure: none.
#pragma once

#include <kelvanor/ui_core/rect.hpp>

#include <optional>

namespace kelvanor::ui_core {
class UiFrame;
}

namespace kelvanor::ui_component::game::first_places {

// The basic information window's full form, in the corner.
inline constexpr ui_core::Rect kBasicInfo{0.0F, 0.0F, 280.0F, 120.0F};
// The inventory's first size: two rows of seven cells, beside the tabs (20
// wide without their picture).
inline constexpr float kInventoryFirstWidth = 20.0F + 12.0F + 7.0F * 32.0F + 25.0F;
inline constexpr float kInventoryFirstHeight = 2.0F * 32.0F + 44.0F;
// The part of the trade window's title bar where the partner's name, level
// and id stand, from its left edge.
inline constexpr float kTradeTitleText = 360.0F;

// Where the windows placed before another already stand: a place kept
// from another screen (a saved layout) or moved by the player. A window
// left out is taken at its own first place. The minimap always stands at
// its first place.
struct Standing {
  std::optional<ui_core::Vec2> basic_info;
  std::optional<ui_core::Vec2> inventory;
  std::optional<ui_core::Vec2> equipment;
  std::optional<ui_core::Vec2> hotkey_bar;
};
// Those of the frame's windows (`UiFrame::window_position`).
[[nodiscard]] Standing standing(const ui_core::UiFrame& frame);

// The inventory's top-left: (0, 100), or under the basic information
// window, whose lowest row of buttons it would cover.
[[nodiscard]] ui_core::Vec2 inventory(const Standing& standing = {});
// The equipment window's top-left: (0, 210), or under the inventory,
// whose footer it would cover.
[[nodiscard]] ui_core::Vec2 equipment(const Standing& standing = {});
// The minimap's top-left: 2 from the top and right edges.
[[nodiscard]] ui_core::Vec2 minimap(ui_core::Vec2 screen);
// The hotkey bar's top-left, its own top at `top`: the middle of the top
// edge, moved right beside the left column where it would cover it (at its
// tallest), and further right clear of the minimap where the edge leaves
// room.
[[nodiscard]] ui_core::Vec2 hotkey_bar(ui_core::Vec2 screen, float top,
                                       const Standing& standing = {});
// Storage's top-left: (320, 80), or under the hotkey bar at its tallest, or
// left of the minimap, where either would cover its title bar or footer.
[[nodiscard]] ui_core::Vec2 storage(ui_core::Vec2 screen, const Standing& standing = {});
// The trade window's top-left: (300, 100) as far as the screen allows, or
// under the hotkey bar at its tallest, or left of the minimap, where either
// would cover its title's text or its buttons.
[[nodiscard]] ui_core::Vec2 trade(ui_core::Vec2 screen, const Standing& standing = {});

}  // namespace kelvanor::ui_component::game::first_places
