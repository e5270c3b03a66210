// Where the windows of the game screen's top half stand until the player
// moves them (their first places), for the windows whose own places could
// lie over one another: the basic information window in the top-left
// corner, the hotkey bar at the middle of the top edge, the inventory and
// the equipment window under the basic information window, and storage
// right of them. Each keeps its own place unless that would cover the
// title bar or the buttons of a window placed before it; then it stands
// just clear of that window.
//
// Threads: any. Failure: none.
#pragma once

#include <kelvanor/ui_core/rect.hpp>

namespace kelvanor::ui_component::game::first_places {

// The basic information window's full form, in the corner.
inline constexpr ui_core::Rect kBasicInfo{0.0F, 0.0F, 280.0F, 120.0F};
inline constexpr float kHotkeyBarWidth = 308.0F;
inline constexpr float kHotkeyRowHeight = 34.0F;
// The rows the bar can show; F12 or its grip give them at any time.
inline constexpr int kHotkeyMostRows = 4;
// The inventory's first size: two rows of seven cells, beside the tabs (20
// wide without their picture).
inline constexpr float kInventoryFirstWidth = 20.0F + 12.0F + 7.0F * 32.0F + 25.0F;
inline constexpr float kInventoryFirstHeight = 2.0F * 32.0F + 44.0F;

// The hotkey bar's top-left with its top at `top`: the middle of the top
// edge, moved right beside the left column where it would cover the basic
// information window's buttons or, at its tallest, the inventory's title.
[[nodiscard]] ui_core::Vec2 hotkey_bar(float screen_width, float top);
// The inventory's top-left: (0, 100), or under the basic information
// window, whose lowest row of buttons it would cover.
[[nodiscard]] ui_core::Vec2 inventory();
// The equipment window's top-left: (0, 210), or under the inventory's first
// place, whose footer it would cover.
[[nodiscard]] ui_core::Vec2 equipment();
// Storage's top-left: (320, 80), or under the hotkey bar at its first place
// and tallest, where the bar would cover storage's title bar.
[[nodiscard]] ui_core::Vec2 storage(float screen_width);

}  // namespace kelvanor::ui_component::game::first_places
