// The pushcart and the storage kept in step with the server, and the storage
// password exchange, applied through the event drain.
#include "events/storage.hpp"
#include "events/waits.hpp"
#include "support/awaited.hpp"
#include "support/event_app.hpp"
#include "support/receive_event.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/item_requests.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/test_support/log_capture.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using models::enums::ItemType;
using testing::EventApp;
using ui_component::game::ConfirmResult;

constexpr std::uint32_t kStoragePlayerId = 150001;

game::Item storev_item(std::int16_t index, std::uint16_t item_id, ItemType type) {
  auto item = test_support::make_item(index, type);
  item.item_id = item_id;
  return item;
}

game::NormalItemData storev_row(std::int16_t index, std::uint16_t item_id) {
  game::NormalItemData row;
  row.index = index;
  row.item_id = item_id;
  row.amount = 2;
  row.identified = true;
  return row;
}

TEST(StorageEvents, CartItemWithoutATypeTakesTheInventoryItemsType) {
  struct Row {
    const char* name;
    std::uint8_t event_type;
    std::optional<ItemType> in_inventory;
    ItemType expected;
  };
  const Row rows[] = {
      {"type 0, same item in the inventory", 0, ItemType::Armor, ItemType::Armor},
      {"type 0, not in the inventory", 0, std::nullopt, ItemType::Healing},
      {"type given", 3, ItemType::Armor, ItemType::Etc},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& character = t.app->game.game_state.character;
    if (row.in_inventory) character.inventory.add_item(storev_item(9, 2301, *row.in_inventory));
    ev::CartItemAdded added;
    added.index = 4;
    added.item_id = 2301;
    added.count = 3;
    added.item_type = row.event_type;
    t.push(added);
    t.push(added);
    t.drain();
    const auto* item = character.cart.get_item(4);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->item_type, row.expected);
    EXPECT_EQ(item->amount, 6);
    EXPECT_EQ(item->name, "Item #2301");
  }
}

TEST(StorageEvents, CartItemsAreRemovedAndCounted) {
  EventApp t;
  auto& cart = t.app->game.game_state.character.cart;
  t.push(ev::CartItemsReceived{{storev_row(1, 501), storev_row(2, 502)}});
  t.push(ev::CartItemRemoved{1, 1});
  t.push(ev::CartItemRemoved{2, 2});
  t.push(ev::CartItemRemoved{7, 1});
  t.push(ev::CartCountsReceived{8000, 80000, 12, 100});
  t.drain();
  ASSERT_EQ(cart.items.size(), 1U);
  EXPECT_EQ(cart.items[0].amount, 1);
  EXPECT_EQ(cart.count, 12);
  EXPECT_EQ(cart.max_count, 100);
  EXPECT_EQ(cart.weight, 8000U);
  EXPECT_EQ(cart.max_weight, 80000U);
}

TEST(StorageEvents, CartTakenAwayClearsEveryTraceOfIt) {
  EventApp t;
  auto& app = *t.app;
  auto& state = app.game.game_state;
  auto& units = state.world.entities;
  auto player = game::Entity::new_(kStoragePlayerId, game::EntityType::Player, 5, 0, 0, 0, 0, 0, 0,
                                   0, 0, 5, 5, 0, 150);
  player.has_cart = true;
  player.cart_type = 3;
  units.insert(std::move(player));
  units.set_player_id(kStoragePlayerId);
  auto& cart = state.character.cart;
  cart.add_item(storev_item(1, 501, ItemType::Healing));
  cart.has_cart = true;
  app.world.windows.cart.open = true;
  app.game.game_state.character.pushcart = 3;
  state.sprites.carts[kStoragePlayerId] = nullptr;
  state.sprites.carts[7] = nullptr;
  t.push(ev::CartCountsReceived{8000, 80000, 12, 100});
  t.push_kind(ev::GameEventKind::CartRemoved);
  t.drain();

  EXPECT_TRUE(cart.items.empty());
  EXPECT_FALSE(cart.has_cart);
  // The counters keep the server's last values.
  EXPECT_EQ(cart.count, 12);
  EXPECT_EQ(cart.weight, 8000U);
  EXPECT_FALSE(app.world.windows.cart.open);
  const auto* unit = units.get(kStoragePlayerId);
  EXPECT_EQ(unit->cart_type, 0);
  EXPECT_FALSE(unit->has_cart);
  EXPECT_EQ(app.game.game_state.character.pushcart, std::nullopt);
  EXPECT_FALSE(state.sprites.carts.contains(kStoragePlayerId));
  EXPECT_TRUE(state.sprites.carts.contains(7));
}

TEST(StorageEvents, CountersOpenTheStorageWithItsBufferedLists) {
  EventApp t;
  auto& app = *t.app;
  auto& storage = app.game.game_state.character.storage;
  t.push(ev::StorageItemsReceived{{storev_row(1, 501)}});
  t.push(ev::StorageItemsReceived{{storev_row(2, 502)}});
  t.drain();
  EXPECT_FALSE(storage.open);
  EXPECT_TRUE(storage.items.empty());

  t.push(ev::StorageCountsReceived{2, 600});
  t.drain();
  EXPECT_TRUE(storage.open);
  EXPECT_EQ(storage.items.size(), 2U);
  EXPECT_TRUE(storage.pending.empty());
  EXPECT_EQ(storage.count, 2);
  EXPECT_EQ(storage.max_count, 600);
  EXPECT_TRUE(app.world.windows.inventory.open);

  // While open: a list stays buffered, the counters only update.
  app.world.windows.inventory.open = false;
  t.push(ev::StorageItemsReceived{{storev_row(3, 503)}});
  t.push(ev::StorageCountsReceived{3, 600});
  t.drain();
  EXPECT_EQ(storage.items.size(), 2U);
  EXPECT_EQ(storage.pending.size(), 1U);
  EXPECT_EQ(storage.count, 3);
  EXPECT_FALSE(app.world.windows.inventory.open);

  ev::StorageItemAdded added;
  added.index = 1;
  added.item_id = 501;
  added.count = 4;
  t.push(added);
  t.push(ev::StorageItemRemoved{2, 2});
  t.drain();
  ASSERT_EQ(storage.items.size(), 1U);
  EXPECT_EQ(storage.items[0].amount, 6);

  app.world.windows.storage_password.open_with(false);
  t.push_kind(ev::GameEventKind::StorageClosed);
  t.drain();
  EXPECT_FALSE(storage.open);
  EXPECT_TRUE(storage.items.empty());
  EXPECT_TRUE(storage.pending.empty());
  EXPECT_EQ(storage.count, 0);
  EXPECT_FALSE(app.world.windows.storage_password.open);
}

TEST(StorageEvents, PasswordRequestsAndResults) {
  struct Row {
    const char* name;
    std::optional<ev::StoragePasswordRequested> request;
    std::optional<ev::StoragePasswordResult> result;
    bool open_before;
    std::optional<bool> new_mode_after;  // none: closed
    std::string message;
    std::optional<std::string> dialog;
  };
  const std::string penalty = "The password was wrong 3 times. The storage is locked for a while.";
  // An open window starts in the new-password mode: an opening switches
  // it to the enter mode, a wrong password leaves it as it is.
  const Row rows[] = {
      {"locked", ev::StoragePasswordRequested{2}, std::nullopt, false, std::nullopt, "", penalty},
      {"asked", ev::StoragePasswordRequested{1}, std::nullopt, true, false, "", std::nullopt},
      {"changed", std::nullopt, ev::StoragePasswordResult{0, 0}, true, false,
       "Password changed. Enter it to continue.", std::nullopt},
      {"not changed", std::nullopt, ev::StoragePasswordResult{1, 0}, true, false,
       "The password could not be changed.", std::nullopt},
      {"accepted", std::nullopt, ev::StoragePasswordResult{2, 0}, true, std::nullopt, "",
       std::nullopt},
      {"wrong, 5 errors", std::nullopt, ev::StoragePasswordResult{3, 5}, true, true,
       "Wrong password. 0 attempt(s) left.", std::nullopt},
      {"wrong, 1 error, closed", std::nullopt, ev::StoragePasswordResult{3, 1}, false, false,
       "Wrong password. 2 attempt(s) left.", std::nullopt},
      {"wrong, count at the bottom", std::nullopt, ev::StoragePasswordResult{3, -32768}, true, true,
       "Wrong password. 0 attempt(s) left.", std::nullopt},
      {"locked after entries", std::nullopt, ev::StoragePasswordResult{4, 3}, true, std::nullopt,
       "", penalty},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& window = t.app->world.windows.storage_password;
    if (row.open_before) window.open_with(true);
    if (row.request) t.push(*row.request);
    // A result answers the password the player submitted.
    if (row.result) {
      testing::await_also(*t.app, ServerWait::Stage::StoragePassword);
      t.push(*row.result);
    }
    t.drain();
    EXPECT_EQ(window.open ? std::optional(window.new_mode) : std::nullopt, row.new_mode_after);
    EXPECT_EQ(window.message, row.message);
    const auto& dialog = t.app->world.windows.confirm_dialog.state;
    EXPECT_EQ(dialog ? std::optional(dialog->message) : std::nullopt, row.dialog);
    if (dialog) {
      EXPECT_FALSE(dialog->has_cancel);
    }
  }
}

TEST(StorageEvents, NoPasswordQuestionAnsweredOkOpensTheNewPasswordMode) {
  for (const std::uint8_t kind : {0, 7}) {
    SCOPED_TRACE(kind);
    EventApp t;
    auto& state = t.app->game.game_state;
    t.push(ev::StoragePasswordRequested{kind});
    t.drain();
    const auto& dialog = t.app->world.windows.confirm_dialog;
    ASSERT_TRUE(dialog.state.has_value());
    EXPECT_EQ(dialog.state->message, "No storage password is set. Set one now?");
    auto answer = state.confirms.dispatch(ConfirmResult::Ok);
    ASSERT_TRUE(answer.has_value());
    std::vector<GameEvent> intents;
    intents.push_back(std::move(*answer));
    t.app->handle_ui_events(std::move(intents), t.loop);
    const auto& window = t.app->world.windows.storage_password;
    EXPECT_TRUE(window.open);
    EXPECT_TRUE(window.new_mode);
  }
  EventApp t;
  t.push(ev::StoragePasswordRequested{0});
  t.drain();
  EXPECT_FALSE(t.app->game.game_state.confirms.dispatch(ConfirmResult::Cancel).has_value());
  EXPECT_FALSE(t.app->world.windows.storage_password.open);
}

TEST(StorageEvents, PasswordAnswerChoosesTheWindowsMode) {
  struct Row {
    std::uint8_t answer;
    bool open;
    bool new_mode;
  };
  for (const auto row :
       {Row{0, true, true}, Row{1, true, false}, Row{9, true, false}, Row{2, false, false}}) {
    SCOPED_TRACE(row.answer);
    EventApp t;
    auto& window = t.app->world.windows.storage_password;
    window.set_message("kept");
    testing::receive(*t.app, t.loop, GameEvent::make(ev::BeginStoragePasswordSetup{row.answer}));
    EXPECT_EQ(window.open, row.open);
    EXPECT_EQ(window.new_mode, row.new_mode);
    // Answer 2 changes nothing; an opening starts without a message.
    EXPECT_EQ(window.message, row.open ? "" : "kept");
  }
}

TEST(StorageEvents, ConfirmedPasswordIsSentAndNeverLogged) {
  test_support::LogCapture logs;
  EventApp t;
  t.app->network.packet_version = 20120307;
  // Each once the answer to the one before has come.
  t.act(ev::SubmitStoragePassword{"", "s3cr3tNew", 1});
  t.push(ev::StoragePasswordResult{0, 0});
  t.drain();
  t.act(ev::SubmitStoragePassword{"s3cr3tOld", "", 0});
  const auto sent = t.sent();
  ASSERT_EQ(sent.size(), 2U);
  const auto* first = std::get_if<network::command::Send>(&sent[0]);
  const auto* second = std::get_if<network::command::Send>(&sent[1]);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->bytes,
            network::sender::build_ack_store_password_packet(true, "", "s3cr3tNew", 20120307));
  EXPECT_EQ(second->bytes,
            network::sender::build_ack_store_password_packet(false, "s3cr3tOld", "", 20120307));
  for (const auto& line : logs.lines()) {
    EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
  }

  // Without a connection the request is dropped.
  t.close_commands();
  testing::receive(*t.app, t.loop, GameEvent::make(ev::SubmitStoragePassword{"abcd", "", 0}));
}

}  // namespace
}  // namespace kelvanor::client_core
