// The text the windows show for an item: refine level, card prefixes and
// postfixes, the producer of a forged or brewed item and the number of card
// slots, optionally with colour markup.
//
// Owns: pure functions over read-only inputs; main thread (the name cache is
// the main thread's).
// Failure: none; a missing table leaves its part out.
#pragma once

#include <kelvanor/game/item.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::game::data_table {
struct CardNameTable;
struct DataTables;
struct ItemSlotCountTable;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game {
class CharNameCache;
}  // namespace kelvanor::game

namespace kelvanor::game::display_name {

// Red, green and blue, each 0 to 1.
struct Colour {
  float red = 0;
  float green = 0;
  float blue = 0;
};

// The coloured form's inputs: the text shown while a producer's name is not
// known, and the colour the rest of the name returns to.
struct ColourForm {
  std::string placeholder;
  Colour base;
};

[[nodiscard]] std::string format_display_name(const Item& item,
                                              const data_table::ItemSlotCountTable* slots,
                                              const data_table::CardNameTable* cards,
                                              const CharNameCache& names,
                                              const std::optional<ColourForm>& colour);
// The plain form.
[[nodiscard]] std::string format_equipment_display_name(const Item& item,
                                                        const data_table::ItemSlotCountTable* slots,
                                                        const data_table::CardNameTable* cards,
                                                        const CharNameCache& names);
// The coloured form, with the tables (null before they load) and message
// 581 as the placeholder ("Nameless" without it).
[[nodiscard]] std::string format_equipment_display_name_colored(
    const Item& item, const data_table::DataTables* tables, const CharNameCache& names,
    Colour base);

}  // namespace kelvanor::game::display_name
