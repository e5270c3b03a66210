// The one record of an owned or listed item: what the character carries,
// pushes in its cart or keeps in storage, and what shops, mail and the item
// information window show.
//
// Also the item-type groups the containers and shops share, and the
// producer of a forged or brewed item.
// Plain values: built and read on the main thread; an item inside an event
// moves with it. Nothing here fails.
#pragma once

#include <kelvanor/models/enums/item.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace kelvanor::game::data_table {
struct ItemResourceTable;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game {

struct Item {
  // Display name as resolved when the item was built (identified or not).
  std::string name;
  // Sprite and icon name; none when the resource table has no entry.
  std::optional<std::string> resource_name;
  // The four card slots, 0 = empty; produced items carry their producer here.
  std::array<std::uint16_t, 4> cards{};
  std::int16_t index = 0;  // the server's item index, the key of every container
  std::uint16_t item_id = 0;
  std::int16_t amount = 0;       // 16-bit arithmetic that wraps
  std::uint16_t location = 0;    // equip location bits the item can occupy
  std::uint16_t wear_state = 0;  // location bits it occupies now; 0 = not equipped
  bool identified = false;
  bool damaged = false;
  models::enums::ItemType item_type{models::enums::ItemType::Healing};
  std::uint8_t refine = 0;

  // The item's icon; none without a resource name.
  [[nodiscard]] std::optional<std::string> icon_path() const;
  // Ammunition goes to the ammunition slot whatever its location says.
  [[nodiscard]] std::uint16_t equip_location() const;
  // A forged (first card 255) or brewed (254 and second card 0) item.
  [[nodiscard]] bool is_named_item() const;
  // The producer's character id of a named item (third card the low half,
  // fourth the high half).
  [[nodiscard]] std::uint32_t producer_id() const;
};

namespace item {

using models::enums::ItemType;

// Types a server's equipment list replaces: Unknown, Armor, Weapon, PetEgg,
// PetArmor, Unknown2, ShadowGear, Cash and Max.
[[nodiscard]] bool is_equipment_like(ItemType type);
// Types a server's normal list replaces: Healing, Usable, Etc, Card, Ammo and
// DelayConsume.
[[nodiscard]] bool is_stackable(ItemType type);
// Types whose re-sent inventory entry refreshes the wear state instead of
// adding to the amount: Unknown, Armor, Weapon and PetArmor.
[[nodiscard]] bool is_wear_merge(ItemType type);
// The inventory tab of a type: 0 usable, 1 equipment, 2 other items.
[[nodiscard]] std::uint8_t tab_of(ItemType type);

// The elemental stones (994 to 997) and, for materials, also 1000.
[[nodiscard]] bool is_forge_element_item(std::uint16_t item_id);
[[nodiscard]] bool is_forge_material_item(std::uint16_t item_id);

}  // namespace item

}  // namespace kelvanor::game
