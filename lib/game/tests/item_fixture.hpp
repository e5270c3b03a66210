// Small item tables and items for the container, shop and display-name tests.
#pragma once

#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/inventory.hpp>

#include <string>

namespace kelvanor::game::testing {

// Red Potion 501 (Healing), Knife 1201 (Weapon, 3 slots), Cotton Shirt 2301
// (Armor), Arrow 1750 (Ammo), card 4001 (Card); 1201 unidentified is "Dagger".
inline data_table::DataTables item_tables() {
  data_table::DataTables tables;
  tables.item_names.identified = {{501, "Red Potion"},
                                  {1201, "Knife"},
                                  {2301, "Cotton Shirt"},
                                  {1750, "Arrow"},
                                  {4001, "Poring Card"}};
  tables.item_names.unidentified = {{1201, "Dagger"}};
  tables.item_resources.identified = {{501, "빨간포션"}, {1201, "나이프"}};
  tables.item_resources.unidentified = {{1201, "단검"}};
  tables.item_slot_counts.counts = {{1201, 3}};
  return tables;
}

inline NormalItemData normal(std::int16_t index, std::uint16_t item_id, std::int16_t amount,
                             std::uint8_t type) {
  NormalItemData entry;
  entry.index = index;
  entry.item_id = item_id;
  entry.amount = amount;
  entry.item_type = type;
  entry.identified = true;
  return entry;
}

inline EquipmentItemData equipment(std::int16_t index, std::uint16_t item_id, std::uint8_t type,
                                   std::uint16_t location, std::uint16_t wear_state = 0) {
  EquipmentItemData entry;
  entry.index = index;
  entry.item_id = item_id;
  entry.item_type = type;
  entry.location = location;
  entry.wear_state = wear_state;
  entry.identified = true;
  return entry;
}

}  // namespace kelvanor::game::testing
