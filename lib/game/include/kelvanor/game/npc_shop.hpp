// An NPC shop: the rows offered for buying, or the inventory rows offered
// for selling, and the player's basket. The event handling opens and closes
// it from the server's messages; the shop window reads the rows and fills
// the basket.
//
// Owns: `NpcShopData` and its rows. Threads: main thread.
// Failure: none; a row or basket position past the end changes nothing,
// and amounts are 16-bit and wrap.
#pragma once

#include <kelvanor/game/inventory.hpp>
#include <kelvanor/game/item.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kelvanor::game {

class CharNameCache;

enum class ShopMode : std::uint8_t { Buy = 0, Sell = 1, Closed = 2 };

struct ShopBuyItem {
  Item item;
  std::int32_t price = 0;
  std::int32_t discount_price = 0;  // the unit price
};

struct ShopSellItem {
  Item item;  // a copy of the inventory item
  std::int32_t price = 0;
  std::int32_t overcharge_price = 0;  // the unit price
};

struct ShopBasketItem {
  std::size_t row = 0;  // position in the current list
  std::int16_t amount = 0;

  friend bool operator==(const ShopBasketItem&, const ShopBasketItem&) = default;
};

// One row of the server's buy list.
struct ShopBuyEntry {
  std::uint16_t item_id = 0;
  std::int32_t price = 0;
  std::int32_t discount_price = 0;
  std::uint8_t item_type = 0;  // the server's type number
};

// One row of the server's sell list.
struct ShopSellEntry {
  std::int16_t index = 0;  // the inventory index
  std::int32_t price = 0;
  std::int32_t overcharge_price = 0;
};

struct NpcShopData {
  ShopMode mode = ShopMode::Closed;
  std::uint32_t npc_id = 0;
  std::vector<ShopBuyItem> buy_items;
  std::vector<ShopSellItem> sell_items;
  std::vector<ShopBasketItem> basket;  // in the order the rows were added
  // The row of the current list the shop window shows selected.
  std::optional<std::size_t> selected_row;

  // Opens the buy list of `npc_id` (the dialog's NPC when it is 0); the icon
  // paths of the rows.
  std::vector<std::string> apply_buy_list(std::uint32_t npc_id, std::uint32_t dialog_npc_id,
                                          std::span<const ShopBuyEntry> entries, ItemTables tables);
  // Opens the sell list: rows for the entries whose index the inventory
  // holds.
  std::vector<std::string> apply_sell_list(std::uint32_t npc_id, std::uint32_t dialog_npc_id,
                                           std::span<const ShopSellEntry> entries,
                                           const ItemList& inventory_items);
  void open_buy(std::uint32_t npc_id, std::vector<ShopBuyItem> rows);
  void open_sell(std::uint32_t npc_id, std::vector<ShopSellItem> rows);
  void close();
  // Both close the shop and give the message to show.
  std::string apply_buy_result(std::uint8_t result);
  std::string apply_sell_result(std::uint8_t result);

  // A row already in the basket grows when stackable and stays otherwise.
  void add_to_basket(std::size_t row, std::int16_t amount);
  void remove_from_basket(std::size_t position, std::int16_t amount);
  [[nodiscard]] std::int64_t basket_total() const;
  [[nodiscard]] std::int16_t sell_item_remaining(std::size_t row) const;
  [[nodiscard]] std::vector<std::size_t> visible_sell_indices() const;
  [[nodiscard]] bool needs_quantity_prompt(std::size_t row) const;
  [[nodiscard]] std::string item_display_name(std::size_t row, ItemTables tables,
                                              const CharNameCache& names) const;
  [[nodiscard]] std::optional<std::string> item_icon_path(std::size_t row) const;
  // The item of a row of the current list; none for a closed shop or a row
  // past the end.
  [[nodiscard]] const Item* row_item(std::size_t row) const;
  // The price a row is charged at (buying) or paid at (selling); 0 for a
  // row that is not there.
  [[nodiscard]] std::int32_t unit_price(std::size_t row) const;
};

}  // namespace kelvanor::game
