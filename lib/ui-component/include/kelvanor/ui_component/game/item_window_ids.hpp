// The numbers the item windows share: the kinds of what can be dragged
// between windows (by convention the id of the window a drag comes from)
// and the fixed widget-id block of each window. Blocks of different windows
// never overlap, so a widget's focus, drag and scroll records in the state
// cache belong to exactly one window.
//
// Threads: any (constants). Failure: none.
#pragma once

#include <kelvanor/ui_core/state.hpp>

#include <cstdint>

namespace kelvanor::ui_component::game {

// What a drag carries as its kind; the value is the item's server index, a
// numeric skill id, or for the hotkey bar the slot index.
namespace drag_kind {
inline constexpr std::uint32_t kInventory = 800;
inline constexpr std::uint32_t kEquipment = 900;
inline constexpr std::uint32_t kSkills = 1200;
inline constexpr std::uint32_t kHotkeyBar = 1300;
inline constexpr std::uint32_t kCart = 1800;
inline constexpr std::uint32_t kHomunculusSkills = 2910;
inline constexpr std::uint32_t kMercenarySkills = 3100;
inline constexpr std::uint32_t kStorage = 3800;
inline constexpr std::uint32_t kVendingSetup = 2300;      // a shop slot's item
inline constexpr std::uint32_t kVendingAvailable = 4900;  // a cart item offered for the shop
inline constexpr std::uint32_t kVendingShop = 2400;       // a row of another player's shop
}  // namespace drag_kind

namespace inventory_id {
inline constexpr ui_core::WidgetId kWindow = 800;
inline constexpr ui_core::WidgetId kFirstTab = 801;  // 801 to 803
inline constexpr ui_core::WidgetId kClose = 804;
inline constexpr ui_core::WidgetId kScrollUp = 805;
inline constexpr ui_core::WidgetId kScrollDown = 806;
inline constexpr ui_core::WidgetId kScrollTrack = 807;
inline constexpr ui_core::WidgetId kCollapse = 808;
inline constexpr ui_core::WidgetId kResizeGrip = 809;
// The amount prompt's block of four: field, OK, Cancel, its window.
inline constexpr ui_core::WidgetId kAmountPrompt = 810;
inline constexpr ui_core::WidgetId kFirstCell = 820;  // + cell number
}  // namespace inventory_id

namespace equipment_id {
inline constexpr ui_core::WidgetId kWindow = 900;
inline constexpr ui_core::WidgetId kClose = 901;
inline constexpr ui_core::WidgetId kCollapse = 902;
inline constexpr ui_core::WidgetId kCartRelease = 903;
inline constexpr ui_core::WidgetId kCart = 904;
inline constexpr ui_core::WidgetId kFirstSlot = 910;  // 910 to 920
}  // namespace equipment_id

namespace cart_id {
inline constexpr ui_core::WidgetId kWindow = 1800;
inline constexpr ui_core::WidgetId kClose = 1801;
inline constexpr ui_core::WidgetId kCollapse = 1802;
inline constexpr ui_core::WidgetId kScrollUp = 1803;
inline constexpr ui_core::WidgetId kScrollDown = 1804;
inline constexpr ui_core::WidgetId kScrollTrack = 1805;
// The amount prompt's block of four: field, OK, Cancel, its window.
inline constexpr ui_core::WidgetId kAmountPrompt = 1810;
inline constexpr ui_core::WidgetId kFirstCell = 1820;  // + cell number, 1820 to 1839
}  // namespace cart_id

namespace storage_id {
inline constexpr ui_core::WidgetId kWindow = 3800;
inline constexpr ui_core::WidgetId kClose = 3801;
inline constexpr ui_core::WidgetId kScrollUp = 3802;
inline constexpr ui_core::WidgetId kScrollDown = 3803;
inline constexpr ui_core::WidgetId kScrollTrack = 3804;
inline constexpr ui_core::WidgetId kResizeGrip = 3805;
// The amount prompt's block of four: field, OK, Cancel, its window.
inline constexpr ui_core::WidgetId kAmountPrompt = 3806;
inline constexpr ui_core::WidgetId kFirstTab = 3810;  // 3810 to 3812
inline constexpr ui_core::WidgetId kFirstRow = 3820;  // + visible row, 3820 to 3836
}  // namespace storage_id

}  // namespace kelvanor::ui_component::game
