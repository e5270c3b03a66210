#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/data_table/data_tables.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/game/npc_shop.hpp>

#include "wrapping_amounts.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace kelvanor::game {
namespace {

Item buy_row_item(const ShopBuyEntry& entry, ItemTables tables) {
  Item item;
  if (tables) {
    item.name = tables->item_names.get_name_or_id(entry.item_id);
    if (const auto resource = tables->item_resources.get_resource_name_for(entry.item_id, true)) {
      item.resource_name = std::string(*resource);
    }
  } else {
    item.name = fmt::format("Item #{}", entry.item_id);
  }
  item.item_id = entry.item_id;
  item.amount = 1;
  item.identified = true;
  item.item_type = inventory::item_type_from_number(entry.item_type, entry.item_id);
  return item;
}

template <class Rows>
std::vector<std::string> row_icon_paths(const Rows& rows) {
  std::vector<std::string> paths;
  for (const auto& row : rows) {
    if (auto path = row.item.icon_path()) paths.push_back(std::move(*path));
  }
  return paths;
}

}  // namespace

std::vector<std::string> NpcShopData::apply_buy_list(std::uint32_t id, std::uint32_t dialog_npc_id,
                                                     std::span<const ShopBuyEntry> entries,
                                                     ItemTables tables) {
  std::vector<ShopBuyItem> rows;
  for (const auto& entry : entries) {
    rows.push_back(ShopBuyItem{buy_row_item(entry, tables), entry.price, entry.discount_price});
  }
  open_buy(id != 0 ? id : dialog_npc_id, std::move(rows));
  return row_icon_paths(buy_items);
}

std::vector<std::string> NpcShopData::apply_sell_list(std::uint32_t id, std::uint32_t dialog_npc_id,
                                                      std::span<const ShopSellEntry> entries,
                                                      const ItemList& inventory_items) {
  std::vector<ShopSellItem> rows;
  for (const auto& entry : entries) {
    const Item* held = inventory_items.find(entry.index);
    if (held == nullptr) continue;
    rows.push_back(ShopSellItem{*held, entry.price, entry.overcharge_price});
  }
  open_sell(id != 0 ? id : dialog_npc_id, std::move(rows));
  return row_icon_paths(sell_items);
}

void NpcShopData::open_buy(std::uint32_t id, std::vector<ShopBuyItem> rows) {
  mode = ShopMode::Buy;
  npc_id = id;
  buy_items = std::move(rows);
  sell_items.clear();
  basket.clear();
  selected_row.reset();
}

void NpcShopData::open_sell(std::uint32_t id, std::vector<ShopSellItem> rows) {
  mode = ShopMode::Sell;
  npc_id = id;
  sell_items = std::move(rows);
  buy_items.clear();
  basket.clear();
  selected_row.reset();
}

void NpcShopData::close() { *this = NpcShopData{}; }

std::string NpcShopData::apply_buy_result(std::uint8_t result) {
  close();
  switch (result) {
    case 0:
      return "Purchase completed.";
    case 1:
      return "Not enough zeny.";
    case 2:
      return "You are overweight.";
    default:
      return "Purchase failed.";
  }
}

std::string NpcShopData::apply_sell_result(std::uint8_t result) {
  close();
  return result == 0 ? "Sale completed." : "Sell failed.";
}

const Item* NpcShopData::row_item(std::size_t row) const {
  if (mode == ShopMode::Buy && row < buy_items.size()) return &buy_items[row].item;
  if (mode == ShopMode::Sell && row < sell_items.size()) return &sell_items[row].item;
  return nullptr;
}

std::int32_t NpcShopData::unit_price(std::size_t row) const {
  if (mode == ShopMode::Buy && row < buy_items.size()) return buy_items[row].discount_price;
  if (mode == ShopMode::Sell && row < sell_items.size()) return sell_items[row].overcharge_price;
  return 0;
}

void NpcShopData::add_to_basket(std::size_t row, std::int16_t amount) {
  const auto* item = row_item(row);
  // A closed shop or a row past the end counts as stackable.
  const bool stackable = !item || item::is_stackable(item->item_type);
  const auto held = std::find_if(basket.begin(), basket.end(),
                                 [row](const ShopBasketItem& entry) { return entry.row == row; });
  if (held == basket.end()) {
    basket.push_back(ShopBasketItem{row, amount});
  } else if (stackable) {
    held->amount = add16(held->amount, amount);
  }
}

void NpcShopData::remove_from_basket(std::size_t position, std::int16_t amount) {
  if (position >= basket.size() || amount <= 0) return;
  auto& entry = basket[position];
  if (amount >= entry.amount) {
    basket.erase(basket.begin() + static_cast<std::ptrdiff_t>(position));
  } else {
    entry.amount = sub16(entry.amount, amount);
  }
}

std::int64_t NpcShopData::basket_total() const {
  std::int64_t total = 0;
  for (const auto& entry : basket) {
    total += static_cast<std::int64_t>(entry.amount) * unit_price(entry.row);
  }
  return total;
}

std::int16_t NpcShopData::sell_item_remaining(std::size_t row) const {
  std::int16_t remaining = row < sell_items.size() ? sell_items[row].item.amount : 1;
  for (const auto& entry : basket) {
    if (entry.row == row) remaining = sub16(remaining, entry.amount);
  }
  return remaining;
}

std::vector<std::size_t> NpcShopData::visible_sell_indices() const {
  std::vector<std::size_t> rows;
  for (std::size_t row = 0; row < sell_items.size(); ++row) {
    if (sell_item_remaining(row) > 0) rows.push_back(row);
  }
  return rows;
}

bool NpcShopData::needs_quantity_prompt(std::size_t row) const {
  const auto* item = row_item(row);
  if (!item || item::is_equipment_like(item->item_type)) return false;
  return mode == ShopMode::Buy || sell_item_remaining(row) > 1;
}

std::string NpcShopData::item_display_name(std::size_t row, ItemTables tables,
                                           const CharNameCache& names) const {
  const auto* item = row_item(row);
  if (!item) return {};
  return display_name::format_equipment_display_name(*item,
                                                     tables ? &tables->item_slot_counts : nullptr,
                                                     tables ? &tables->card_names : nullptr, names);
}

std::optional<std::string> NpcShopData::item_icon_path(std::size_t row) const {
  const auto* item = row_item(row);
  return item ? item->icon_path() : std::nullopt;
}

}  // namespace kelvanor::game
