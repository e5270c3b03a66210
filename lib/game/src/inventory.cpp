#include <kelvanor/common/log.hpp>
#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/game/entity.hpp>
#include <kelvanor/game/inventory.hpp>
#include <kelvanor/game/mail.hpp>

#include "wrapping_amounts.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace kelvanor::game {
namespace {

using models::enums::ItemType;

constexpr std::uint16_t kSlotMasks[] = {0x0001, 0x0200, 0x0100, 0x0002, 0x0020,
                                        0x0010, 0x0040, 0x0004, 0x0008, 0x0080,
                                        0x0400, 0x0800, 0x1000, 0x2000, 0x8000};

// The item that ran out goes.
void subtract(ItemList& items, std::int16_t index, std::int16_t amount) {
  bool ran_out = false;
  items.update(index, [&](Item& item) {
    item.amount = sub16(item.amount, amount);
    ran_out = item.amount <= 0;
  });
  if (ran_out) items.remove(index);
}

std::vector<std::string> icon_paths(const ItemList& items) {
  std::vector<std::string> paths;
  for (const auto& item : items) {
    if (auto path = item.icon_path()) paths.push_back(std::move(*path));
  }
  return paths;
}

// The look an equipment location shows, in order of precedence; the shield
// look is not the shield's when a weapon is worn there.
std::optional<std::uint8_t> look_kind(std::uint16_t location, const Item* item) {
  const auto kind = Entity::wear_location_to_sprite_type(location);
  const bool weapon_in_shield_hand = kind == static_cast<std::uint8_t>(SpriteChange::Shield) &&
                                     item != nullptr && item->item_type == ItemType::Weapon;
  if (weapon_in_shield_hand) return std::nullopt;
  return kind;
}

void drop_group(ItemList& items, bool equipment_like) {
  items.remove_if([equipment_like](const Item& item) {
    return item::is_equipment_like(item.item_type) == equipment_like;
  });
}

// The cart's merge by index: an index held already grows by `amount`.
void merge_by_index(ItemList& items, Item item, std::int16_t amount) {
  const bool held = items.update(
      item.index, [amount](Item& known) { known.amount = add16(known.amount, amount); });
  if (!held) items.append(std::move(item));
}

std::vector<const Item*> tab_items(const ItemList& items, std::uint8_t tab, bool all_tabs,
                                   bool hide_equipped) {
  std::vector<const Item*> out;
  for (const auto& item : items) {
    if (!all_tabs && item::tab_of(item.item_type) != tab) continue;
    if (hide_equipped && item.wear_state != 0 && item.item_type != ItemType::Ammo) continue;
    out.push_back(&item);
  }
  return out;
}

}  // namespace

void ItemRows::warn_full(const Item& refused) {
  // Unreachable by the 16-bit index alone; kept for the container's bound.
  common::logger("kelvanor_game::inventory")
      ->warn("{} items in one container: item {} and any further new item are not kept", kBound,
             refused.index);
}

namespace inventory {

std::pair<std::string, std::optional<std::string>> resolve_name_and_resource(std::uint16_t item_id,
                                                                             bool identified,
                                                                             ItemTables tables) {
  if (!tables) return {fmt::format("Item #{}", item_id), std::nullopt};
  std::optional<std::string> resource;
  if (const auto found = tables->item_resources.get_resource_name_for(item_id, identified)) {
    resource = std::string(*found);
  }
  return {tables->item_names.get_name_or_id_for(item_id, identified), std::move(resource)};
}

ItemType item_type_from_number(std::uint16_t number, std::uint16_t item_id) {
  const auto type = ItemType::try_from_value(number);
  if (type) return *type;
  // Keep the item in view rather than losing it from the player's lists.
  common::logger("kelvanor_game::inventory")
      ->warn("Unknown item type {} of item {}; shown as Unknown", number, item_id);
  return ItemType::Unknown;
}

Item normal_item_to_item(const NormalItemData& entry, ItemTables tables) {
  auto [name, resource] = resolve_name_and_resource(entry.item_id, entry.identified, tables);
  Item item;
  item.name = std::move(name);
  item.resource_name = std::move(resource);
  item.cards = entry.cards;
  item.index = entry.index;
  item.item_id = entry.item_id;
  item.amount = entry.amount;
  item.location = entry.location;
  item.identified = entry.identified;
  item.item_type = item_type_from_number(entry.item_type, entry.item_id);
  return item;
}

Item equipment_item_to_item(const EquipmentItemData& entry, ItemTables tables) {
  auto [name, resource] = resolve_name_and_resource(entry.item_id, entry.identified, tables);
  Item item;
  item.name = std::move(name);
  item.resource_name = std::move(resource);
  item.cards = entry.cards;
  item.index = entry.index;
  item.item_id = entry.item_id;
  item.amount = 1;
  item.location = entry.location;
  item.wear_state = entry.wear_state;
  item.identified = entry.identified;
  item.damaged = entry.damaged;
  item.item_type = item_type_from_number(entry.item_type, entry.item_id);
  item.refine = entry.refine;
  return item;
}

}  // namespace inventory

Item MailItem::to_item(std::string name, std::optional<std::string> resource_name) const {
  Item item;
  item.name = std::move(name);
  item.resource_name = std::move(resource_name);
  item.cards = cards;
  item.item_id = item_id;
  item.amount = static_cast<std::int16_t>(amount);
  item.identified = identified;
  item.damaged = damaged;
  item.item_type = inventory::item_type_from_number(item_type, item_id);
  item.refine = refine;
  return item;
}

// --- InventoryData: the items by item id ---

void InventoryData::sync_ids() const {
  if (ids_version_ == items.version()) return;
  ids_.clear();
  for (const auto& item : items) ids_.added(item.index, item.item_id);
  ids_version_ = items.version();
}

template <class F>
void InventoryData::edit(F&& change) {
  sync_ids();
  std::forward<F>(change)();
  ids_version_ = items.version();
}

void InventoryData::remove_item(std::int16_t index) {
  edit([&] {
    if (items.remove(index) != 0) ids_.removed(index);
  });
}

template <class F>
void InventoryData::update(std::int16_t index, F&& change) {
  edit([&] { items.update(index, std::forward<F>(change)); });
}

// --- InventoryData ---

void InventoryData::add_item(Item item) {
  const std::int16_t index = item.index;
  const std::uint16_t item_id = item.item_id;
  const std::uint16_t wear = item.wear_state;
  std::uint16_t before = 0;
  std::uint16_t after = 0;
  bool added = true;
  edit([&] {
    bool replaced = false;
    const bool known = items.update(index, [&](Item& held) {
      before = held.wear_state;
      if (held.item_id != item.item_id) {
        held = std::move(item);
        replaced = true;
      } else if (item::is_wear_merge(item.item_type)) {
        held.wear_state = item.wear_state;
      } else {
        held.amount = add16(held.amount, item.amount);
      }
      after = held.wear_state;
    });
    if (replaced) ids_.changed(index, item_id);
    if (!known) {
      added = items.append(std::move(item));
      if (added) ids_.added(index, item_id);
      after = wear;
    }
  });
  if (added) note_worn(index, before, after);
}

void InventoryData::note_worn(std::int16_t index, std::uint16_t before, std::uint16_t after) {
  const auto fresh = static_cast<std::uint16_t>(after & ~before);
  if (fresh == 0) return;
  for (std::size_t bit = 0; bit < wearers_.size(); ++bit) {
    if ((fresh & (1U << bit)) == 0) continue;
    auto& listed = wearers_[bit];
    listed.push_back(index);
    // An item leaving a place and coming back is listed again; once those
    // outnumber what the inventory holds, the list keeps only who wears
    // the place now, once each (a pass that each such listing paid for).
    if (listed.size() > 2 * items.size() + 16) {
      const auto mask = static_cast<std::uint16_t>(1U << bit);
      std::erase_if(listed, [&](std::int16_t held) {
        const Item* worn = items.find(held);
        return worn == nullptr || (worn->wear_state & mask) == 0;
      });
      std::sort(listed.begin(), listed.end());
      listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    }
  }
}

void InventoryData::drop_group(bool equipment_like) {
  edit([&] {
    items.remove_if([&](const Item& item) {
      if (item::is_equipment_like(item.item_type) != equipment_like) return false;
      ids_.removed(item.index);
      return true;
    });
  });
}

std::vector<std::string> InventoryData::apply_normal_items(std::span<const NormalItemData> entries,
                                                           ItemTables tables) {
  drop_group(false);
  for (const auto& entry : entries) add_item(inventory::normal_item_to_item(entry, tables));
  return icon_paths(items);
}

std::vector<std::string> InventoryData::apply_equipment_items(
    std::span<const EquipmentItemData> entries, ItemTables tables) {
  drop_group(true);
  for (const auto& entry : entries) add_item(inventory::equipment_item_to_item(entry, tables));
  return icon_paths(items);
}

void InventoryData::update_item_count(std::int16_t index, std::int16_t amount) {
  if (amount <= 0) {
    remove_item(index);
  } else {
    update(index, [amount](Item& item) { item.amount = amount; });
  }
}

void InventoryData::subtract_item_count(std::int16_t index, std::int16_t amount) {
  bool ran_out = false;
  update(index, [&](Item& item) {
    item.amount = sub16(item.amount, amount);
    ran_out = item.amount <= 0;
  });
  if (ran_out) remove_item(index);
}

void InventoryData::update_wear_state(std::int16_t index, std::uint16_t location) {
  // Only the items listed under the places of `location` can wear them.
  const auto others = static_cast<std::uint16_t>(~location);
  for (std::size_t bit = 0; bit < wearers_.size(); ++bit) {
    if ((location & (1U << bit)) == 0) continue;
    for (const std::int16_t listed : wearers_[bit]) {
      if (listed != index) update(listed, [others](Item& item) { item.wear_state &= others; });
    }
    wearers_[bit].clear();
  }
  std::uint16_t before = 0;
  bool held = false;
  update(index, [&](Item& item) {
    before = item.wear_state;
    item.wear_state = location;
    held = true;
  });
  if (held) {
    // Every place of `location` was emptied above: list the item anew.
    note_worn(index, static_cast<std::uint16_t>(before & ~location), location);
  }
}

void InventoryData::clear_wear_state(std::int16_t index) {
  update(index, [](Item& item) { item.wear_state = 0; });
}

void InventoryData::set_item_damaged(std::int16_t index, bool damaged) {
  update(index, [damaged](Item& item) { item.damaged = damaged; });
}

void InventoryData::set_refine(std::int16_t index, std::uint8_t refine) {
  update(index, [refine](Item& item) { item.refine = refine; });
}

void InventoryData::insert_card(std::int16_t index, std::uint16_t card_id) {
  update(index, [card_id](Item& item) {
    const auto empty = std::find(item.cards.begin(), item.cards.end(), 0);
    if (empty != item.cards.end()) *empty = card_id;
  });
}

std::optional<std::string> InventoryData::apply_identify(std::int16_t index, ItemTables tables) {
  std::optional<std::string> icon;
  update(index, [&](Item& item) {
    item.identified = true;
    auto [name, resource] = inventory::resolve_name_and_resource(item.item_id, true, tables);
    item.name = std::move(name);
    item.resource_name = std::move(resource);
    icon = item.icon_path();
  });
  return icon;
}

const Item* InventoryData::get_item(std::int16_t index) const { return items.find(index); }

std::uint16_t InventoryData::slot_mask(std::uint8_t slot) {
  return slot < std::size(kSlotMasks) ? kSlotMasks[slot] : 0;
}

const Item* InventoryData::equipped_in_slot(std::uint8_t slot) const {
  const auto mask = slot_mask(slot);
  if (mask == 0) return nullptr;
  const auto bit = static_cast<std::size_t>(std::countr_zero(mask));
  // The first in the list's order of the items that wear the place.
  const Item* first = nullptr;
  std::size_t first_order = 0;
  for (const std::int16_t listed : wearers_[bit]) {
    const Item* item = items.find(listed);
    if (item == nullptr || (item->wear_state & mask) == 0) continue;
    const std::size_t order = *items.order_of(listed);
    if (first == nullptr || order < first_order) {
      first = item;
      first_order = order;
    }
  }
  return first;
}

void InventoryData::clear() {
  items.clear();
  ids_.clear();
  ids_version_ = items.version();
  for (auto& listed : wearers_) listed.clear();
}

std::vector<const Item*> InventoryData::filtered_items() const {
  return tab_items(items, tab_filter, false, true);
}

std::optional<PickupNotice> InventoryData::apply_item_pickup(
    std::int16_t index, std::uint16_t item_id, std::int16_t amount, std::uint8_t item_type,
    bool identified, bool damaged, std::uint8_t refine, const std::array<std::uint16_t, 4>& cards,
    std::uint16_t location, bool failed, ItemTables tables, const CharNameCache& names) {
  if (failed) return std::nullopt;
  auto [name, resource] = inventory::resolve_name_and_resource(item_id, identified, tables);
  Item item;
  item.name = name;
  item.resource_name = std::move(resource);
  item.cards = cards;
  item.index = index;
  item.item_id = item_id;
  item.amount = amount;
  item.location = location;
  item.identified = identified;
  item.damaged = damaged;
  item.item_type = inventory::item_type_from_number(item_type, item_id);
  item.refine = refine;
  add_item(std::move(item));
  const auto* held = items.find(index);
  if (!held) return PickupNotice{std::move(name), amount, std::nullopt};
  return PickupNotice{display_name::format_equipment_display_name(
                          *held, tables ? &tables->item_slot_counts : nullptr,
                          tables ? &tables->card_names : nullptr, names),
                      amount, held->icon_path()};
}

std::optional<LookChange> InventoryData::apply_equip_result(std::int16_t index,
                                                            std::uint16_t location,
                                                            std::uint16_t view, bool ok) {
  if (!ok) return std::nullopt;
  update_wear_state(index, location);
  if (view == 0) return std::nullopt;
  const auto kind = look_kind(location, items.find(index));
  if (!kind) return std::nullopt;
  return LookChange{*kind, view};
}

std::optional<std::uint8_t> InventoryData::apply_unequip_result(std::int16_t index,
                                                                std::uint16_t location, bool ok) {
  if (!ok) return std::nullopt;
  clear_wear_state(index);
  return look_kind(location, items.find(index));
}

bool InventoryData::apply_card_insert_result(std::int16_t target_index, std::int16_t card_index,
                                             std::uint8_t result) {
  if (result != 0) return false;
  const auto* card = items.find(card_index);
  if (!card) return true;
  const auto card_id = card->item_id;
  subtract_item_count(card_index, 1);
  insert_card(target_index, card_id);
  return true;
}

// --- CartData ---

void CartData::add_item(Item item) {
  const auto amount = item.amount;
  merge_by_index(items, std::move(item), amount);
}

std::vector<std::string> CartData::apply_normal_items(std::span<const NormalItemData> entries,
                                                      ItemTables tables) {
  drop_group(items, false);
  for (const auto& entry : entries) {
    merge_by_index(items, inventory::normal_item_to_item(entry, tables), entry.amount);
  }
  return icon_paths(items);
}

std::vector<std::string> CartData::apply_equipment_items(std::span<const EquipmentItemData> entries,
                                                         ItemTables tables) {
  drop_group(items, true);
  for (const auto& entry : entries) {
    merge_by_index(items, inventory::equipment_item_to_item(entry, tables), 1);
  }
  return icon_paths(items);
}

void CartData::subtract_item_count(std::int16_t index, std::int16_t amount) {
  subtract(items, index, amount);
}

const Item* CartData::get_item(std::int16_t index) const { return items.find(index); }

std::vector<const Item*> CartData::filtered_items() const {
  return tab_items(items, tab_filter, tab_filter == kAllTabs, false);
}

void CartData::clear() {
  items.clear();
  weight = 0;
  count = 0;
  has_cart = false;
}

// --- StorageData ---

void StorageData::keep_aside(Item item, std::vector<std::string>& icons) {
  auto icon = item.icon_path();
  if (pending.find(item.index) == nullptr) {
    // A server sending lists while no storage opens would otherwise take
    // all memory.
    const std::size_t limit = max_count != 0 ? max_count : kMaxPendingItems;
    if (pending.size() >= limit) {
      if (!std::exchange(pending_bound_reported_, true)) {
        common::logger("kelvanor_game::inventory")
            ->warn("{} storage items kept aside: further items are dropped", limit);
      }
      return;
    }
  }
  // An index sent again replaces its item.
  (void)pending.upsert(std::move(item));
  if (icon) icons.push_back(std::move(*icon));
}

std::vector<std::string> StorageData::buffer_normal_items(std::span<const NormalItemData> entries,
                                                          ItemTables tables) {
  std::vector<std::string> icons;
  for (const auto& entry : entries)
    keep_aside(inventory::normal_item_to_item(entry, tables), icons);
  return icons;
}

std::vector<std::string> StorageData::buffer_equipment_items(
    std::span<const EquipmentItemData> entries, ItemTables tables) {
  std::vector<std::string> icons;
  for (const auto& entry : entries) {
    keep_aside(inventory::equipment_item_to_item(entry, tables), icons);
  }
  return icons;
}

void StorageData::open_with_pending(std::uint16_t new_count, std::uint16_t new_max_count) {
  items.assign(pending.take_rows());
  count = new_count;
  max_count = new_max_count;
  open = true;
}

void StorageData::add_item(Item item) {
  const auto amount = item.amount;
  merge_by_index(items, std::move(item), amount);
}

void StorageData::remove(std::int16_t index, std::int16_t amount) {
  subtract(items, index, amount);
}

const Item* StorageData::get_item(std::int16_t index) const { return items.find(index); }

void StorageData::clear() {
  items.clear();
  pending.clear();
  pending_bound_reported_ = false;
  count = 0;
  max_count = 0;
  open = false;
}

}  // namespace kelvanor::game
