// Player shops applied through the event drain: the player's own shop and
// its sign, other vendors' signs, browsing a shop and buying there, and
// closing the own shop.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/events/production.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kelvanor::client_core::events_vending_test {
namespace {

namespace ev = game::event;
using game::EntityState;
using testing::chat_log;
using testing::EventApp;

constexpr std::uint32_t kSeller = 150500;
constexpr std::uint32_t kVendor = 150501;
constexpr std::uint16_t kPotion = 501;

ev::VendorItem vendev_item(std::uint16_t index, std::uint16_t count) {
  ev::VendorItem item;
  item.price = 100;
  item.count = count;
  item.index = index;
  item.item_id = kPotion;
  item.identified = true;
  return item;
}

game::Entity& vendev_add(EventApp& t, std::uint32_t id) {
  auto& units = t.app->game.game_state.world.entities;
  units.insert(testing::standing_unit(id, game::EntityType::Player, 0, 1, 1));
  return *units.get_mut(id);
}

game::Entity& vendev_add_player(EventApp& t) {
  auto& unit = vendev_add(t, kSeller);
  t.app->game.game_state.world.entities.set_player_id(kSeller);
  return unit;
}

// Asked for, the shop opens under the title asked for; unasked, nothing
// opens and the player sits as before.
TEST(VendingEvents, OwnShopOpensUnderTheTitleAskedFor) {
  for (const bool asked : {true, false}) {
    SCOPED_TRACE(asked);
    EventApp t;
    t.app->game.game_state.tables.item_names.identified[kPotion] = "Red Potion";
    auto& player = vendev_add_player(t);
    const auto counter = player.state_counter;
    if (asked) t.act(ev::OpenVendingShop{"Cheap potions", {}});
    t.app->world.windows.vending_setup.open(3);
    t.push(ev::OwnShopItemsReceived{{vendev_item(2, 5), vendev_item(4, 1)}});
    t.drain();
    const auto& shop = t.app->world.windows.my_shop;
    EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::ShopOpening));
    if (!asked) {
      EXPECT_FALSE(shop.open_);
      EXPECT_TRUE(t.app->world.windows.vending_setup.open_);
      EXPECT_FALSE(player.shop_sign);
      EXPECT_EQ(player.state_counter, counter);
      EXPECT_TRUE(chat_log(*t.app).empty());
      continue;
    }
    EXPECT_TRUE(shop.open_);
    EXPECT_EQ(shop.title, "Cheap potions");
    ASSERT_EQ(shop.rows.size(), 2U);
    EXPECT_EQ(shop.rows[0].name, "Red Potion");
    EXPECT_FALSE(t.app->world.windows.vending_setup.open_);
    EXPECT_EQ(player.shop_sign, "Cheap potions");
    EXPECT_EQ(player.state, EntityState::Sitting);
    EXPECT_EQ(player.state_counter, counter + 1);
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{"system: Your shop is open (2 items)."});
  }
}

TEST(VendingEvents, SalesOfTheOwnShop) {
  EventApp t;
  vendev_add_player(t);
  t.act(ev::OpenVendingShop{"Potions", {}});
  t.push(ev::OwnShopItemsReceived{{vendev_item(2, 5), vendev_item(4, 1)}});
  t.push(ev::OwnShopItemSold{2, 3});
  t.push(ev::OwnShopItemSold{4, 1});
  t.drain();
  const auto& shop = t.app->world.windows.my_shop;
  EXPECT_TRUE(shop.open_);
  ASSERT_EQ(shop.rows.size(), 1U);
  EXPECT_EQ(shop.rows[0].item.count, 2);
  EXPECT_EQ(chat_log(*t.app).back(), "system: An item was sold from your shop.");
}

TEST(VendingEvents, SignsOfVendorsInView) {
  EventApp t;
  auto& vendor = vendev_add(t, kVendor);
  t.push(ev::VendingShopShown{"Arrows", kVendor});
  t.push(ev::VendingShopShown{"Nobody sees this", 999});
  t.drain();
  EXPECT_EQ(vendor.shop_sign, "Arrows");
  EXPECT_EQ(vendor.state, EntityState::Sitting);

  t.push(ev::VendingShopRemoved{kVendor});
  t.drain();
  EXPECT_FALSE(vendor.shop_sign);
  EXPECT_EQ(vendor.state, EntityState::Standing);

  vendor.shop_sign = "Left behind";
  vendor.change_state(EntityState::Attacking);
  const auto counter = vendor.state_counter;
  t.push(ev::VendingShopRemoved{kVendor});
  t.drain();
  EXPECT_FALSE(vendor.shop_sign);
  EXPECT_EQ(vendor.state, EntityState::Attacking);
  EXPECT_EQ(vendor.state_counter, counter);
}

// The sign messages and the shop's item list name the vendor by account. A
// player's unit is keyed by its character from the versions that tell the
// two apart, and known by its account through the alias.
TEST(VendingEvents, SignsAndShopTitleFindTheVendorByAccount) {
  struct Case {
    const char* name;
    bool in_view;
    std::uint32_t account;
    std::string title;
  };
  constexpr std::uint32_t kAccount = 2000777;
  for (const auto& c : {Case{"keyed by account", true, kVendor, "Arrows"},
                        Case{"account is an alias", true, kAccount, "Arrows"},
                        Case{"out of view", false, kAccount, ""}}) {
    SCOPED_TRACE(c.name);
    EventApp t;
    game::Entity* vendor = nullptr;
    if (c.in_view) {
      vendor = &vendev_add(t, kVendor);
      t.app->game.game_state.world.entities.register_account_id(c.account, kVendor);
    }
    t.push(ev::VendingShopShown{"Arrows", c.account});
    t.drain();
    if (vendor != nullptr) {
      EXPECT_EQ(vendor->shop_sign, "Arrows");
    }

    t.act(ev::BrowseVendingShop{c.account});
    t.push(ev::VendingShopItemsReceived{{vendev_item(2, 5)}, c.account, 42});
    t.drain();
    const auto& shop = t.app->world.windows.vending_shop;
    EXPECT_TRUE(shop.open_);
    EXPECT_EQ(shop.title, c.title);
    EXPECT_EQ(shop.vendor_account_id, c.account);
    EXPECT_EQ(shop.shop_id, 42U);
    EXPECT_EQ(shop.rows.size(), 1U);

    t.push(ev::VendingShopRemoved{c.account});
    t.drain();
    if (vendor != nullptr) {
      EXPECT_FALSE(vendor->shop_sign);
    }
  }
}

TEST(VendingEvents, PurchaseResults) {
  const std::vector<std::pair<std::uint8_t, std::string>> lines = {
      {0, "Purchase complete."}, {1, "Not enough zeny."},          {2, "You are overweight."},
      {3, "Purchase failed."},   {4, "The item is out of stock."}, {5, "Purchase failed."},
  };
  for (const auto& [result, text] : lines) {
    EventApp t;
    t.act(ev::BuyFromVendingShop{kVendor, 42, {{1, 2}}});
    t.push(ev::VendingPurchaseResult{2, 1, result});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{"system: " + text}) << int{result};
  }

  EventApp t;
  t.act(ev::BrowseVendingShop{kVendor});
  t.act(ev::BuyFromVendingShop{kVendor, 42, {{2, 2}, {1, 2}}});
  t.push(ev::VendingShopItemsReceived{{vendev_item(2, 5)}, kVendor, 42});
  t.push(ev::VendingPurchaseResult{2, 2, 1});
  t.push(ev::VendingPurchaseResult{2, 1, 0});
  t.drain();
  auto& shop = t.app->world.windows.vending_shop;
  EXPECT_EQ(shop.rows.at(0).item.count, 4);
  // A purchase report with the window closed records nothing.
  shop.open_ = false;
  t.act(ev::BuyFromVendingShop{kVendor, 42, {{1, 2}}});
  t.push(ev::VendingPurchaseResult{2, 1, 0});
  t.drain();
  EXPECT_EQ(shop.rows.at(0).item.count, 4);
}

TEST(VendingEvents, FailedOpeningEndsTheWaitForTheShop) {
  EventApp t;
  t.act(ev::OpenVendingShop{"Potions", {}});
  t.push(ev::OwnShopOpenResult{0});
  t.drain();
  EXPECT_TRUE(testing::awaited_record(*t.app, ServerWait::Stage::ShopOpening));
  t.push(ev::OwnShopOpenResult{1});
  t.push(ev::OwnShopOpenResult{1});
  t.drain();
  EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::ShopOpening));
  EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{"system: Failed to open your shop."});
}

TEST(VendingEvents, ClosingTheOwnShop) {
  EventApp t;
  auto& player = vendev_add_player(t);
  t.act(ev::OpenVendingShop{"Potions", {}});
  t.push(ev::OwnShopItemsReceived{{vendev_item(2, 5)}});
  t.drain();
  t.act(ev::OpenVendingShop{"Next shop", {}});
  (void)t.sent();
  t.app->close_own_shop();
  std::vector<std::vector<std::uint8_t>> sent;
  for (auto& command : t.sent()) {
    if (auto* send = std::get_if<network::command::Send>(&command)) sent.push_back(send->bytes);
  }
  EXPECT_EQ(sent,
            std::vector<std::vector<std::uint8_t>>{network::sender::build_req_closestore_packet()});
  EXPECT_FALSE(testing::awaited_record(*t.app, ServerWait::Stage::ShopOpening));
  EXPECT_FALSE(t.app->world.windows.my_shop.open_);
  EXPECT_FALSE(player.shop_sign);
  EXPECT_EQ(player.state, EntityState::Standing);
}

}  // namespace
}  // namespace kelvanor::client_core::events_vending_test
