// The item cell the item windows draw their items with: a 24 x 24 slot
// (the archive's item-window square, or the drawn slot), the item's icon
// over it, grey while unidentified, and the amount right-aligned over the
// slot's lower right corner; plus the tooltip text of an item and the
// lookups every item window makes.
//
// Threads: main thread only, while the frame is built.
// Failure: nothing fails; an item without icon shows no icon.
#pragma once

#include <kelvanor/game/character.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvanor::game::data_table {
struct DataTables;
}  // namespace kelvanor::game::data_table

namespace kelvanor::ui_component::game::item_cell {

inline constexpr float kSlotSize = 24.0F;
inline constexpr std::string_view kSlotImage =
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp";

// The slot square at (x, y).
void draw_slot(ui_core::UiFrame& frame, float x, float y, bool textured);
// The item over the slot at (x, y): its icon, then its amount in decimal
// ending at the slot's right edge less 2, on the slot's bottom edge plus 2.
void draw_item(ui_core::UiFrame& frame, float x, float y, const ::kelvanor::game::Item& item);

// The tooltip of an item: the name alone for an amount of 1 or less, else
// "{name}: {amount} ea.".
[[nodiscard]] std::string tooltip_text(std::string_view name, std::int16_t amount);
// The name the item windows show, without colour codes.
[[nodiscard]] std::string display_name(const ::kelvanor::game::Item& item,
                                       const ::kelvanor::game::data_table::DataTables* tables,
                                       const ::kelvanor::game::CharNameCache& names);

// What a drag carries as the value of an item: its server index, unsigned.
[[nodiscard]] inline std::uint64_t drag_value(const ::kelvanor::game::Item& item) {
  return static_cast<std::uint16_t>(item.index);
}
// The server index a dropped value names (the low 16 bits, as dragged).
[[nodiscard]] inline std::int16_t dropped_index(std::uint64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
}

}  // namespace kelvanor::ui_component::game::item_cell
