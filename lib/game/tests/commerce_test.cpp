#include <kelvanor/game/char_name.hpp>
#include <kelvanor/game/floor_item.hpp>
#include <kelvanor/game/npc_dialog.hpp>
#include <kelvanor/game/npc_shop.hpp>
#include <kelvanor/game/trade.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_fixture.hpp"

namespace commerce_test {
namespace {

using kelvanor::game::CharNameCache;
using kelvanor::game::FloorItem;
using kelvanor::game::Item;
using kelvanor::game::ItemList;
using kelvanor::game::NpcDialogData;
using kelvanor::game::NpcShopData;
using kelvanor::game::ShopBasketItem;
using kelvanor::game::ShopBuyEntry;
using kelvanor::game::ShopMode;
using kelvanor::game::ShopSellEntry;
using kelvanor::game::TradeData;
using kelvanor::game::testing::item_tables;
using kelvanor::models::enums::ItemType;

TEST(CharNameCache, ThrottlesRequests) {
  CharNameCache cache;
  EXPECT_FALSE(cache.should_request(0, 0));
  EXPECT_TRUE(cache.should_request(7, 1000));
  EXPECT_FALSE(cache.should_request(7, 3499));
  EXPECT_FALSE(cache.should_request(7, 500));  // an earlier clock counts as 0 ms
  EXPECT_TRUE(cache.should_request(7, 3500));
  cache.insert(7, "Ana");
  EXPECT_EQ(cache.get(7), "Ana");
  EXPECT_FALSE(cache.should_request(7, 100000));
  cache.insert(7, "Bia");
  EXPECT_EQ(cache.get(7), "Bia");
  cache.clear();
  EXPECT_FALSE(cache.get(7));
  EXPECT_TRUE(cache.should_request(7, 0));
}

TEST(CharNameCache, RemembersAtMostItsBoundOfRequests) {
  CharNameCache cache;
  const auto bound = static_cast<std::uint32_t>(CharNameCache::kMaxRequests);
  for (std::uint32_t id = 1; id <= bound; ++id) ASSERT_TRUE(cache.should_request(id, 1000));
  // Full of fresh requests: a new id waits, one already asked keeps its throttle.
  EXPECT_FALSE(cache.should_request(bound + 1, 2000));
  EXPECT_FALSE(cache.should_request(1, 2000));
  // Once they are stale they give way, and the new id is asked.
  EXPECT_TRUE(cache.should_request(bound + 1, 3500));
  EXPECT_TRUE(cache.should_request(1, 3500));
}

// Names nobody asked for fill the cache to its bound and no further; a
// name asked for then takes the place of one of them, so the maker of an
// item is still named. Once every place holds an asked name the bound
// holds for asked ones too.
TEST(CharNameCache, ANameAskedForIsKeptPastAFloodOfUnaskedOnes) {
  CharNameCache cache;
  const auto bound = static_cast<std::uint32_t>(kelvanor::game::CharNameTraits::kBound);
  constexpr std::uint32_t kUnasked = 1'000'000;
  const auto unasked_held = [&] {
    std::uint32_t held = 0;
    for (std::uint32_t i = 0; i < bound + 20; ++i) held += cache.get(kUnasked + i) ? 1 : 0;
    return held;
  };
  for (std::uint32_t i = 0; i < bound + 20; ++i) cache.insert(kUnasked + i, "Nome");
  EXPECT_EQ(unasked_held(), bound);
  EXPECT_FALSE(cache.get(kUnasked + bound));

  ASSERT_TRUE(cache.should_request(7, 1000));
  cache.insert(7, "Ana");
  EXPECT_EQ(cache.get(7), "Ana");
  EXPECT_EQ(unasked_held(), bound - 1);
  // A new unasked answer takes nobody's place; one renaming an asked id
  // keeps it.
  cache.insert(kUnasked + bound + 100, "Outro");
  EXPECT_FALSE(cache.get(kUnasked + bound + 100));
  cache.insert(7, "Bia");
  EXPECT_EQ(cache.get(7), "Bia");
  EXPECT_EQ(unasked_held(), bound - 1);

  // Every unasked name gives way to asked ones, and then nothing more is kept.
  for (std::uint32_t id = 10; id < 10 + bound; ++id) {
    ASSERT_TRUE(cache.should_request(id, 2000));
    cache.insert(id, "Caio");
  }
  EXPECT_EQ(unasked_held(), 0U);
  EXPECT_EQ(cache.get(7), "Bia");
  EXPECT_EQ(cache.get(8 + bound), "Caio");
  EXPECT_FALSE(cache.get(9 + bound));

  cache.clear();
  cache.insert(kUnasked, "Nome");
  EXPECT_EQ(cache.get(kUnasked), "Nome");
}

// Every place holding an asked name: a new asked name takes the place of
// the oldest asked one whose item the last walk of the items did not meet,
// and of none while every one is met. A name met again stays.
TEST(CharNameCache, TheOldestAskedNameNoLongerNeededGivesWay) {
  CharNameCache cache;
  const auto bound = static_cast<std::uint32_t>(kelvanor::game::CharNameTraits::kBound);
  const auto ask = [&](std::uint32_t id, std::uint64_t now_ms) {
    ASSERT_TRUE(cache.should_request(id, now_ms)) << id;
    cache.insert(id, "Nome " + std::to_string(id));
  };
  // A walk meeting the items of `needed` (the ones still held).
  const auto walk = [&](const std::vector<std::uint32_t>& needed) {
    cache.begin_walk();
    for (const auto id : needed) EXPECT_FALSE(cache.should_request(id, 0)) << id;
  };
  std::vector<std::uint32_t> held;
  for (std::uint32_t id = 1; id <= bound; ++id) held.push_back(id);
  cache.begin_walk();
  for (const auto id : held) ask(id, 1000);
  // Every item still held: nothing gives way.
  walk(held);
  ask(bound + 1, 2000);
  EXPECT_FALSE(cache.get(bound + 1));

  // The items of 3, 1 and 5 go, in that order: 1, 3 and 5 give way, oldest
  // asked first; then nothing more does, until another item goes.
  std::erase_if(held, [](std::uint32_t id) { return id == 1 || id == 3 || id == 5; });
  walk(held);
  for (const std::uint32_t gone : {1U, 3U, 5U}) {
    SCOPED_TRACE(gone);
    const auto id = 2 * bound + gone;
    ask(id, 5000);
    EXPECT_EQ(cache.get(id), "Nome " + std::to_string(id));
    EXPECT_FALSE(cache.get(gone));
    for (const std::uint32_t later : {1U, 3U, 5U}) {
      if (later > gone) {
        EXPECT_TRUE(cache.get(later)) << later;
      }
    }
  }
  ask(3 * bound, 5000);
  EXPECT_FALSE(cache.get(3 * bound));
  for (const auto id : held) ASSERT_TRUE(cache.get(id)) << id;

  // A name asked for is needed until a walk passes it by.
  walk({2 * bound + 1, 2 * bound + 3, 2 * bound + 5});
  ask(3 * bound + 1, 8000);
  EXPECT_FALSE(cache.get(2));
  EXPECT_TRUE(cache.get(2 * bound + 1));
}

TEST(FloorItem, LabelAndBlink) {
  FloorItem item;
  item.name = "Red Potion";
  item.amount = -3;
  item.drop_time = 10.0f;
  EXPECT_FALSE(item.label(nullptr));
  auto tables = item_tables();
  tables.messages.texts.resize(184);
  tables.messages.texts[183] = "%s: %d ea.";
  EXPECT_EQ(item.label(&tables.messages), "Red Potion: -3 ea.");
  // Steps of 24 ms: 0..89 still, 90 and 91 blink, then the cycle of 92.
  const std::pair<float, bool> times[] = {
      {0.0f, false},  {1.0f, false},  {2.159f, false}, {2.161f, true}, {2.2f, true},
      {2.21f, false}, {4.369f, true}, {-0.04f, true},  {-0.1f, false},
  };
  for (const auto& [since, blinks] : times) {
    EXPECT_EQ(item.blink_active(10.0f + since), blinks) << since;
  }
  item.drop_time = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(item.blink_active(1.0f));
}

TEST(NpcDialog, PagesMenusAndClosing) {
  NpcDialogData dialog;
  dialog.open_text(5, "Hello");
  dialog.open_text(5, "there");
  EXPECT_EQ(dialog.text, "Hello\nthere");
  EXPECT_EQ(dialog.state, NpcDialogData::kText);
  EXPECT_TRUE(dialog.open);
  dialog.open_text(6, "Other");  // another NPC starts a new page
  EXPECT_EQ(dialog.text, "Other");
  dialog.clear_on_next_text = true;  // the player asked for the next text
  dialog.open_text(6, "Next");
  EXPECT_EQ(dialog.text, "Next");
  EXPECT_FALSE(dialog.clear_on_next_text);

  dialog.menu_selection = 3;
  dialog.waiting_for_next = true;
  dialog.show_menu(6, {"Yes", "No"});
  EXPECT_EQ(dialog.state, NpcDialogData::kMenu);
  EXPECT_EQ(dialog.menu_selection, 0u);
  EXPECT_FALSE(dialog.waiting_for_next);
  dialog.close_menu();
  EXPECT_TRUE(dialog.menu_options.empty());
  EXPECT_EQ(dialog.state, NpcDialogData::kText);
  dialog.wait_for_close();
  EXPECT_TRUE(dialog.waiting_for_close);
  dialog.close();
  EXPECT_EQ(dialog.state, NpcDialogData::kNone);
  EXPECT_EQ(dialog.npc_id, 0u);
  EXPECT_TRUE(dialog.text.empty());
  // On a closed dialog both act as close.
  dialog.show_menu(6, {"A"});
  dialog.close_menu();
  EXPECT_EQ(dialog.state, NpcDialogData::kNone);
  EXPECT_TRUE(dialog.menu_options.empty());
}

// Cases: a page of many lines, and one line of two-byte characters.
TEST(NpcDialog, PageWithoutEndKeepsItsNewestPartFromAWholeLineOrCharacter) {
  const auto bound = NpcDialogData::kMaxTextBytes;
  struct Case {
    const char* name;
    std::string said;  // said again and again to one NPC
  };
  std::string wide;
  for (int i = 0; i < 5000; ++i) wide += "\u00e3";
  const Case cases[] = {{"lines", "a line of the page"}, {"one long line", "x" + wide}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NpcDialogData dialog;
    for (int i = 0; i < 4000; ++i) dialog.open_text(5, c.said);
    const auto& text = dialog.text;
    EXPECT_LE(text.size(), bound);
    ASSERT_GT(text.size(), bound - 4096);
    EXPECT_TRUE(text.ends_with(c.said));
    if (c.said.size() < 100) {
      EXPECT_TRUE(text.starts_with(c.said));
    } else {
      EXPECT_NE(static_cast<unsigned char>(text[0]) & 0xC0U, 0x80U);
    }
  }
}

// An empty line is a line of the page like any other: the line after it
// goes below it, on a page of its own NPC or after the player's Next.
TEST(NpcDialog, EmptyLinesKeepTheirPlace) {
  struct Case {
    const char* name;
    bool next_first;  // the player pressed Next on an earlier page
    std::vector<std::string> lines;
    std::string page;
  };
  const Case cases[] = {
      {"empty first line", false, {"", "Hello"}, "\nHello"},
      {"empty last line", false, {"Hello", ""}, "Hello\n"},
      {"two empty lines", false, {"", ""}, "\n"},
      {"empty line between", false, {"Hello", "", "there"}, "Hello\n\nthere"},
      {"one empty line", false, {""}, ""},
      {"empty first line after Next", true, {"", "Hello"}, "\nHello"},
  };
  for (const auto& c : cases) {
    NpcDialogData dialog;
    if (c.next_first) {
      dialog.open_text(5, "Earlier page");
      dialog.clear_on_next_text = true;
    }
    for (const auto& line : c.lines) dialog.open_text(5, line);
    EXPECT_EQ(dialog.text, c.page) << c.name;
  }

  // A menu shown before any text leaves the page without a line.
  NpcDialogData dialog;
  dialog.show_menu(5, {"Yes"});
  dialog.open_text(5, "Hello");
  EXPECT_EQ(dialog.text, "Hello");
}

Item held(std::int16_t index, std::uint16_t item_id, std::int16_t amount, ItemType type) {
  Item item;
  item.index = index;
  item.item_id = item_id;
  item.amount = amount;
  item.item_type = type;
  item.identified = true;
  item.name = "held";
  return item;
}

TEST(NpcShop, BuyListBasketAndTotals) {
  NpcShopData shop;
  const auto tables = item_tables();
  const ShopBuyEntry entries[] = {{501, 50, 40, 0}, {1201, 500, 450, 5}};
  const auto icons = shop.apply_buy_list(0, 77, entries, &tables);
  EXPECT_EQ(shop.mode, ShopMode::Buy);
  EXPECT_EQ(shop.npc_id, 77u);  // the dialog's NPC
  EXPECT_EQ(icons.size(), 2u);
  EXPECT_EQ(shop.buy_items[1].item.name, "Knife");
  EXPECT_EQ(shop.buy_items[1].item.amount, 1);
  // A weapon row added twice keeps its first amount; a potion row adds up.
  shop.add_to_basket(1, 1);
  shop.add_to_basket(1, 3);
  shop.add_to_basket(0, 2);
  shop.add_to_basket(0, 5);
  EXPECT_EQ(shop.basket, (std::vector<ShopBasketItem>{{1, 1}, {0, 7}}));
  EXPECT_EQ(shop.basket_total(), 450 + 7 * 40);
  EXPECT_TRUE(shop.needs_quantity_prompt(0));
  EXPECT_FALSE(shop.needs_quantity_prompt(1));  // a weapon
  EXPECT_FALSE(shop.needs_quantity_prompt(2));
  EXPECT_EQ(shop.item_display_name(1, &tables, CharNameCache{}), "Knife [3]");
  EXPECT_EQ(shop.item_display_name(5, &tables, CharNameCache{}), "");

  shop.remove_from_basket(1, 0);  // nothing
  shop.remove_from_basket(1, 2);
  EXPECT_EQ(shop.basket[1].amount, 5);
  shop.remove_from_basket(0, 9);  // the whole entry; later ones move up
  EXPECT_EQ(shop.basket, (std::vector<ShopBasketItem>{{0, 5}}));
  shop.remove_from_basket(4, 1);

  const std::pair<std::uint8_t, const char*> results[] = {{0, "Purchase completed."},
                                                          {1, "Not enough zeny."},
                                                          {2, "You are overweight."},
                                                          {3, "Purchase failed."},
                                                          {200, "Purchase failed."}};
  for (const auto& [result, text] : results) {
    shop.apply_buy_list(5, 0, entries, &tables);
    shop.add_to_basket(0, 1);
    EXPECT_EQ(shop.apply_buy_result(result), text);
    EXPECT_EQ(shop.mode, ShopMode::Closed);
    EXPECT_TRUE(shop.basket.empty() && shop.buy_items.empty());
    EXPECT_EQ(shop.basket_total(), 0);
  }
}

TEST(NpcShop, SellRowsFollowTheBasket) {
  NpcShopData shop;
  const ItemList inventory = {held(2, 501, 5, ItemType::Healing),
                              held(3, 1201, 1, ItemType::Weapon)};
  const ShopSellEntry entries[] = {{9, 10, 12}, {2, 25, 30}, {3, 250, 300}};
  shop.apply_sell_list(8, 0, entries, inventory);
  ASSERT_EQ(shop.sell_items.size(), 2u);  // index 9 is not held
  EXPECT_EQ(shop.sell_items[0].item.item_id, 501);
  shop.add_to_basket(0, 3);
  EXPECT_EQ(shop.sell_item_remaining(0), 2);
  EXPECT_EQ(shop.visible_sell_indices(), (std::vector<std::size_t>{0, 1}));
  EXPECT_TRUE(shop.needs_quantity_prompt(0));
  shop.add_to_basket(0, 2);
  EXPECT_EQ(shop.visible_sell_indices(), (std::vector<std::size_t>{1}));
  EXPECT_FALSE(shop.needs_quantity_prompt(0));
  EXPECT_EQ(shop.sell_item_remaining(7), 1);
  shop.add_to_basket(1, 1);
  EXPECT_EQ(shop.basket_total(), 5 * 30 + 300);
  // The server's answer to the sale closes the shop with its basket.
  shop.selected_row = 0;
  (void)shop.apply_sell_result(0);
  EXPECT_TRUE(shop.sell_items.empty());
  EXPECT_TRUE(shop.basket.empty());
  EXPECT_FALSE(shop.selected_row);
  for (const std::uint8_t result : {0, 1}) {
    shop.apply_sell_list(8, 0, entries, inventory);
    EXPECT_EQ(shop.apply_sell_result(result), result == 0 ? "Sale completed." : "Sell failed.");
    EXPECT_EQ(shop.mode, ShopMode::Closed);
  }
}

TEST(Trade, TenItemsASideAndFreshStarts) {
  TradeData trade;
  trade.begin("Ana", 5, 1, 2);
  for (std::int16_t i = 0; i < 11; ++i) {
    trade.add_my_item(held(i, 501, 1, ItemType::Healing));
    trade.add_other_item(held(i, 501, 1, ItemType::Healing));
  }
  EXPECT_EQ(trade.my_items.size(), 10u);
  EXPECT_EQ(trade.partner_items.size(), 10u);
  EXPECT_TRUE(trade.has_my_index(9));
  EXPECT_FALSE(trade.has_my_index(10));
  trade.my_locked = trade.partner_locked = true;
  trade.partner_zeny = 100;
  trade.pending_offer = {true, 4, 2};
  trade.begin("Bia", 6, 3, 4);
  EXPECT_TRUE(trade.my_items.empty() && trade.partner_items.empty());
  EXPECT_FALSE(trade.my_locked || trade.partner_locked);
  EXPECT_EQ(trade.partner_zeny, 0u);
  EXPECT_EQ(trade.pending_offer, kelvanor::game::PendingTradeOffer{});
  EXPECT_EQ(trade.partner_name, "Bia");
  EXPECT_EQ(trade.partner_values, (std::array<std::uint16_t, 2>{3, 4}));
  EXPECT_TRUE(trade.active);
  trade.reset();
  EXPECT_FALSE(trade.active);
  EXPECT_FALSE(trade.has_my_index(0));
  EXPECT_TRUE(trade.partner_name.empty());
}

}  // namespace
}  // namespace commerce_test
