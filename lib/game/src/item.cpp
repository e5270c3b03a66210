#include <kelvanor/game/data_table/item_tables.hpp>
#include <kelvanor/game/item.hpp>
#include <kelvanor/resources/paths.hpp>

namespace kelvanor::game {

std::optional<std::string> Item::icon_path() const {
  if (!resource_name) return std::nullopt;
  return resources::ui::item::icon(*resource_name);
}

std::uint16_t Item::equip_location() const {
  return item_type == models::enums::ItemType::Ammo ? 0x8000 : location;
}

bool Item::is_named_item() const { return cards[0] == 255 || (cards[0] == 254 && cards[1] == 0); }

std::uint32_t Item::producer_id() const {
  return static_cast<std::uint32_t>(cards[2]) | static_cast<std::uint32_t>(cards[3]) << 16;
}

namespace item {

bool is_equipment_like(ItemType type) {
  switch (type) {
    case ItemType::Unknown:
    case ItemType::Armor:
    case ItemType::Weapon:
    case ItemType::PetEgg:
    case ItemType::PetArmor:
    case ItemType::Unknown2:
    case ItemType::ShadowGear:
    case ItemType::Cash:
    case ItemType::Max:
      return true;
    default:
      return false;
  }
}

bool is_stackable(ItemType type) {
  switch (type) {
    case ItemType::Healing:
    case ItemType::Usable:
    case ItemType::Etc:
    case ItemType::Card:
    case ItemType::Ammo:
    case ItemType::DelayConsume:
      return true;
    default:
      return false;
  }
}

bool is_wear_merge(ItemType type) {
  return type == ItemType::Unknown || type == ItemType::Armor || type == ItemType::Weapon ||
         type == ItemType::PetArmor;
}

std::uint8_t tab_of(ItemType type) {
  switch (type) {
    case ItemType::Healing:
    case ItemType::Usable:
    case ItemType::DelayConsume:
    case ItemType::Cash:
      return 0;
    case ItemType::Unknown:
    case ItemType::Armor:
    case ItemType::Weapon:
    case ItemType::PetArmor:
      return 1;
    default:
      return 2;
  }
}

bool is_forge_element_item(std::uint16_t item_id) { return item_id >= 994 && item_id <= 997; }

bool is_forge_material_item(std::uint16_t item_id) {
  return is_forge_element_item(item_id) || item_id == 1000;
}

}  // namespace item
}  // namespace kelvanor::game
