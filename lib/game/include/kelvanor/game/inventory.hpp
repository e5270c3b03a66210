// The rows of the server's item lists, one shape per kind of list whatever
// message form carried it (stackable items and equipment), and the three
// item containers they fill: what the character carries, its cart and its
// storage. Every container is an ordered list of `Item` addressed by the
// server's item index and found through an index beside it, so that what
// the server sends costs the same however many items are held; the
// containers apply what the server reports and check no game rule.
//
// Threads: the list rows are built on the network thread and moved with
// their event; the containers live on the main thread.
// Failure: an operation on an index no item has changes nothing and reports
// nothing. A type number the game does not know keeps its item as type
// `Unknown`, with a warning at target "kelvanor_game::inventory".
#pragma once

#include <kelvanor/game/item.hpp>
#include <kelvanor/game/item_id_index.hpp>
#include <kelvanor/game/keyed_list.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::game::data_table {
struct DataTables;
}  // namespace kelvanor::game::data_table

namespace kelvanor::game {

// One stackable item of an inventory, cart or storage list.
struct NormalItemData {
  std::array<std::uint16_t, 4> cards{};
  std::int16_t index = 0;
  std::uint16_t item_id = 0;
  std::int16_t amount = 0;     // the message's count
  std::uint16_t location = 0;  // the message's wear state
  std::uint8_t item_type = 0;  // the server's type number
  bool identified = false;
};

// One piece of equipment of an inventory, cart or storage list.
struct EquipmentItemData {
  std::array<std::uint16_t, 4> cards{};
  std::int16_t index = 0;
  std::uint16_t item_id = 0;
  std::uint16_t location = 0;    // equip locations the item can occupy
  std::uint16_t wear_state = 0;  // equip locations it occupies now
  std::uint8_t item_type = 0;    // the server's type number
  std::uint8_t refine = 0;
  bool identified = false;
  bool damaged = false;
};

class CharNameCache;

// The items of a container by their index: the 16-bit index bounds them;
// items change only through the container's operations, which keep the
// index in step.
struct ItemRows {
  using Row = Item;
  using Key = std::int16_t;
  static constexpr std::size_t kBound = 65'536;
  [[nodiscard]] static Key key_of(const Item& item) { return item.index; }
  static void warn_full(const Item& refused);
};
using ItemList = KeyedList<ItemRows>;

// The data tables, or null before they are loaded.
using ItemTables = const data_table::DataTables*;

namespace inventory {

// The item's name ("Item #<id>" without tables) and its resource name (none
// without tables or an entry).
[[nodiscard]] std::pair<std::string, std::optional<std::string>> resolve_name_and_resource(
    std::uint16_t item_id, bool identified, ItemTables tables);
// The type of a server's type number; an unknown number gives `Unknown` and
// a warning naming the number and the item.
[[nodiscard]] models::enums::ItemType item_type_from_number(std::uint16_t number,
                                                            std::uint16_t item_id);
[[nodiscard]] Item normal_item_to_item(const NormalItemData& entry, ItemTables tables);
[[nodiscard]] Item equipment_item_to_item(const EquipmentItemData& entry, ItemTables tables);

}  // namespace inventory

// What the pick-up notice shows.
struct PickupNotice {
  std::string display_name;
  std::int16_t amount = 0;
  std::optional<std::string> icon_path;
};

// A look of the character's sprite that an equipment change alters (the
// sprite-change kinds: 2 weapon, 3 head bottom, 4 head top, 5 head middle,
// 8 shield) and the new view id.
struct LookChange {
  std::uint8_t kind = 0;
  std::uint16_t view = 0;

  friend bool operator==(const LookChange&, const LookChange&) = default;
};

class InventoryData {
 public:
  // Wear states and item ids change through the operations below, which
  // keep the list of the items wearing each place and the items by item id
  // (a change made to the list otherwise is found by its version, and the
  // items by item id are then worked out again from the list).
  ItemList items;
  std::uint8_t tab_filter = 0;  // 0 usable, 1 equipment, 2 other items
  // The character's carried weight, its maximum and the zeny (parameters).
  std::uint32_t weight = 0;
  std::uint32_t max_weight = 0;
  std::uint32_t zeny = 0;

  // Merges by index: a new index is appended; the same item again adds to
  // the stack (or refreshes the wear state of wearable types); another item
  // under the index replaces the held one.
  void add_item(Item item);
  // Each list replaces its own group of items and keeps the other; both
  // return the icon paths of every item now held, in order.
  std::vector<std::string> apply_normal_items(std::span<const NormalItemData> entries,
                                              ItemTables tables);
  std::vector<std::string> apply_equipment_items(std::span<const EquipmentItemData> entries,
                                                 ItemTables tables);
  // An amount of 0 or less removes the item.
  void update_item_count(std::int16_t index, std::int16_t amount);
  // Removes the item when nothing remains (16-bit amounts).
  void subtract_item_count(std::int16_t index, std::int16_t amount);
  // Equips the item on `location`, taking those bits from every other item.
  void update_wear_state(std::int16_t index, std::uint16_t location);
  void clear_wear_state(std::int16_t index);
  void set_item_damaged(std::int16_t index, bool damaged);
  void set_refine(std::int16_t index, std::uint8_t refine);
  // The first empty card slot receives the card; full slots change nothing.
  void insert_card(std::int16_t index, std::uint16_t card_id);
  // Marks the item identified and resolves its name again; the icon path of
  // its new resource.
  std::optional<std::string> apply_identify(std::int16_t index, ItemTables tables);
  // The first item with `item_id` in the list's order; none when none is
  // held. Found at once, whatever the server put before it.
  [[nodiscard]] const Item* find_by_item_id(std::uint16_t item_id) const {
    if (ids_version_ != items.version()) sync_ids();
    const auto first = ids_.first(item_id);
    return first ? items.find(*first) : nullptr;
  }
  [[nodiscard]] const Item* get_item(std::int16_t index) const;
  // The location mask of an equipment slot 0..14; 0 for any other slot.
  [[nodiscard]] static std::uint16_t slot_mask(std::uint8_t slot);
  [[nodiscard]] const Item* equipped_in_slot(std::uint8_t slot) const;
  // The items of the current tab; equipped items are left out except
  // ammunition.
  [[nodiscard]] std::vector<const Item*> filtered_items() const;
  void clear();
  // A picked-up item: added, and what the notice shows; none when the
  // pick-up failed.
  std::optional<PickupNotice> apply_item_pickup(std::int16_t index, std::uint16_t item_id,
                                                std::int16_t amount, std::uint8_t item_type,
                                                bool identified, bool damaged, std::uint8_t refine,
                                                const std::array<std::uint16_t, 4>& cards,
                                                std::uint16_t location, bool failed,
                                                ItemTables tables, const CharNameCache& names);
  // The server's answer to an equip request: when `ok`, the item at
  // `index` is worn at `location`, and an item with a view changes the look
  // of the first location bit in the order head top, head middle, head
  // bottom, weapon, shield (Entity::wear_location_to_sprite_type). A weapon
  // worn on the shield's bit (the second of two weapons) leaves the shield
  // look alone; so does an answer refused or without a view.
  std::optional<LookChange> apply_equip_result(std::int16_t index, std::uint16_t location,
                                               std::uint16_t view, bool ok);
  // The answer to a take-off request: when `ok`, the item is worn nowhere,
  // and the look of `location` (the same order and shield rule) goes back
  // to none.
  std::optional<std::uint8_t> apply_unequip_result(std::int16_t index, std::uint16_t location,
                                                   bool ok);
  // Result 0: one card is used up and goes into the target's first empty
  // slot; true. Any other result changes nothing.
  bool apply_card_insert_result(std::int16_t target_index, std::int16_t card_index,
                                std::uint8_t result);

 private:
  // The item at `index` went from wearing `before` to `after`: it is listed
  // under each place it newly wears.
  void note_worn(std::int16_t index, std::uint16_t before, std::uint16_t after);
  // Runs `change` on `items`, with the items by item id in step before and
  // after it; `change` tells them of each item it adds, removes or gives
  // another item id.
  template <class F>
  void edit(F&& change);
  // The items by item id are worked out again when `items` changed without
  // them.
  void sync_ids() const;
  // Calls `change` on the item at `index`, if held; its item id stays.
  template <class F>
  void update(std::int16_t index, F&& change);
  // Removes the item at `index`, if held.
  void remove_item(std::int16_t index);
  // A list replaces its group: the stackable items, or the equipment-like.
  void drop_group(bool equipment_like);

  // The items by item id, and the version of `items` they were last in
  // step with; worked out again by a const read when `items` was changed
  // without them.
  mutable ItemIdIndex ids_;
  mutable std::uint64_t ids_version_ = 0;

  // For each location bit, the items that may wear it: every item wearing
  // it is listed; one listed may since have left the place or the
  // inventory, and is passed over. An equip or arrow answer walks only the
  // lists of its places, and empties them: it costs what was worn there
  // since the last answer, not the inventory's size.
  std::array<std::vector<std::int16_t>, 16> wearers_;
};

class CartData {
 public:
  ItemList items;
  std::uint32_t weight = 0;
  std::uint32_t max_weight = 0;
  std::uint16_t count = 0;
  std::uint16_t max_count = 0;
  bool has_cart = false;
  std::uint8_t tab_filter = kAllTabs;

  static constexpr std::uint8_t kAllTabs = 255;

  // Merges by index only: the same index adds to its amount.
  void add_item(Item item);
  std::vector<std::string> apply_normal_items(std::span<const NormalItemData> entries,
                                              ItemTables tables);
  std::vector<std::string> apply_equipment_items(std::span<const EquipmentItemData> entries,
                                                 ItemTables tables);
  void subtract_item_count(std::int16_t index, std::int16_t amount);
  [[nodiscard]] const Item* get_item(std::int16_t index) const;
  [[nodiscard]] std::vector<const Item*> filtered_items() const;
  // Empties the cart; the maxima and the tab filter stay.
  void clear();
};

class StorageData {
 public:
  // The most items kept aside while the storage's own limit is unknown:
  // more than any storage holds.
  static constexpr std::size_t kMaxPendingItems = 8192;

  ItemList items;
  // Items received before the storage opens: an index sent again replaces
  // its item, and no more are kept than the storage's limit (when known) or
  // kMaxPendingItems, with one warning.
  ItemList pending;
  std::uint16_t count = 0;
  std::uint16_t max_count = 0;
  bool open = false;

  // Lists are kept aside until the storage opens; the icon paths of the
  // items of this list that were kept.
  std::vector<std::string> buffer_normal_items(std::span<const NormalItemData> entries,
                                               ItemTables tables);
  std::vector<std::string> buffer_equipment_items(std::span<const EquipmentItemData> entries,
                                                  ItemTables tables);
  // The kept-aside items become the storage.
  void open_with_pending(std::uint16_t count, std::uint16_t max_count);
  void add_item(Item item);
  void remove(std::int16_t index, std::int16_t amount);
  [[nodiscard]] const Item* get_item(std::int16_t index) const;
  void clear();

 private:
  void keep_aside(Item item, std::vector<std::string>& icons);

  // The limit of `pending` was reached since the storage last emptied.
  bool pending_bound_reported_ = false;
};

}  // namespace kelvanor::game
