// Where the windows of the game screen stand until the player moves them
// (their first places), for the windows whose own places could lie over
// one another: the basic information window in the top-left corner, the
// inventory and the equipment window under it, the minimap in the
// top-right corner, the hotkey bar at the middle of the top edge, the chat
// window in the bottom-left corner, the party and friends window, storage
// and the trade window right of the left column, and the emoticon palette.
// A context menu, opened at the pointer over every window, is placed by
// the same rule where it opens.
//
// One rule places them all, in that order: each keeps its own place unless
// it would cover a part that must stay in view (a title bar with its boxes,
// tabs, buttons, scroll arrows) of a window placed before it that it keeps
// clear of, or stand with such a part of its own under one, where that
// window stands (`Standing`: its place once placed, or a saved one; else
// its own first place, as on a fresh screen); then it takes, of the places
// beside the edges of those windows and of the screen, the one that covers
// least, rank by rank, and of those the nearest to its own: the left
// column downwards, the hotkey bar rightwards along the top edge, the
// others in every direction. The minimap and the chat window never move.
// The ranks, first to last, are those of `Rank` in first_places.cpp.
// Storage takes the place that leaves the two of them covering least, the
// trade window at its best place beside it, unless the trade window
// already stands; the trade window then keeps clear of where storage
// stands. The emoticon palette keeps clear of what the party and friends
// window keeps clear of; a context menu only of the chat window's scroll
// arrows and buttons, and it stays on the screen.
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

// Where the windows another keeps clear of already stand: a place kept
// from another screen (a saved layout) or moved by the player. A window
// left out is taken at its own first place. The minimap always stands at
// its first place.
struct Standing {
  std::optional<ui_core::Vec2> basic_info;
  std::optional<ui_core::Vec2> inventory;
  std::optional<ui_core::Vec2> equipment;
  std::optional<ui_core::Vec2> hotkey_bar;
  std::optional<ui_core::Vec2> storage;
  std::optional<ui_core::Vec2> trade;
  // The chat window's rectangle; an empty one while it is hidden.
  std::optional<ui_core::Rect> chat;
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
// Storage's top-left: (320, 80), or the place nearest to it that covers
// least, beside the trade window's first place unless that window stands.
[[nodiscard]] ui_core::Vec2 storage(ui_core::Vec2 screen, const Standing& standing = {});
// The trade window's top-left: (300, 100), or the place nearest to it that
// covers least, storage where it stands or first stands.
[[nodiscard]] ui_core::Vec2 trade(ui_core::Vec2 screen, const Standing& standing = {});
// The party and friends window's top-left: (60, 60), or the place nearest
// to it that covers least.
[[nodiscard]] ui_core::Vec2 friends(ui_core::Vec2 screen, const Standing& standing = {});
// The emoticon palette's top-left: (500, 200), or the place nearest to it
// that covers least.
[[nodiscard]] ui_core::Vec2 emotion(ui_core::Vec2 screen, const Standing& standing = {});
// A context menu of `size` opened at `at` (its top-left at the pointer):
// there, kept on the screen, or the nearest place on it clear of the chat
// window's scroll arrows and buttons where it would lie over them.
[[nodiscard]] ui_core::Vec2 context_menu(ui_core::Vec2 at, ui_core::Vec2 size, ui_core::Vec2 screen,
                                         const Standing& standing = {});
// The same for the frame's windows: where the window already stands (placed
// or saved), else its first place among the frame's windows. Only a window
// not placed yet is worked out, so a frame of placed windows does no work.
[[nodiscard]] ui_core::Vec2 inventory(const ui_core::UiFrame& frame);
[[nodiscard]] ui_core::Vec2 equipment(const ui_core::UiFrame& frame);
[[nodiscard]] ui_core::Vec2 hotkey_bar(const ui_core::UiFrame& frame, float top);
[[nodiscard]] ui_core::Vec2 storage(const ui_core::UiFrame& frame);
[[nodiscard]] ui_core::Vec2 trade(const ui_core::UiFrame& frame);
[[nodiscard]] ui_core::Vec2 friends(const ui_core::UiFrame& frame);
[[nodiscard]] ui_core::Vec2 emotion(const ui_core::UiFrame& frame);
// A menu opened at `at` among the frame's windows (its chat window).
[[nodiscard]] ui_core::Vec2 context_menu(const ui_core::UiFrame& frame, ui_core::Vec2 at,
                                         ui_core::Vec2 size);

}  // namespace kelvanor::ui_component::game::first_places
