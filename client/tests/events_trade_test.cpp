// Trades between two players applied through the event drain: the request
// and its answer, the opened trade, the offers of both sides, the locks and
// the two ways a trade ends.
#include "support/awaited.hpp"
#include "support/chat_log.hpp"
#include "support/event_app.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/test_support/item_fixtures.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kelvanor::client_core {
namespace {

namespace ev = game::event;
using models::enums::ItemType;
using testing::chat_log;
using testing::EventApp;
using ui_component::game::ConfirmResult;

constexpr std::uint32_t kTradeRequesterId = 150777;

// The trade answers sent since the last call, as their answer codes.
std::vector<std::vector<std::uint8_t>> tradev_sent(EventApp& t) {
  std::vector<std::vector<std::uint8_t>> out;
  for (auto& command : t.sent()) {
    if (auto* send = std::get_if<network::command::Send>(&command)) out.push_back(send->bytes);
  }
  return out;
}

std::vector<std::uint8_t> tradev_answer(std::uint8_t code) {
  return network::sender::build_ack_exchange_item_packet(code);
}

// Answers the open question as the player would and applies the intent.
void tradev_answer_dialog(EventApp& t, ConfirmResult answer) {
  auto intent = t.app->game.game_state.confirms.dispatch(answer);
  ASSERT_TRUE(intent.has_value());
  std::vector<GameEvent> intents;
  intents.push_back(std::move(*intent));
  t.app->handle_ui_events(std::move(intents), t.loop);
}

TEST(TradeEvents, RequestIsRefusedBySettingOrAskedAndAnswered) {
  struct Row {
    const char* name;
    bool refuse_setting;
    std::optional<ConfirmResult> answer;  // the player's, when asked
    std::uint8_t code;
    std::optional<std::string> name_after;
  };
  const Row rows[] = {
      {"refused by the setting", true, std::nullopt, 4, std::nullopt},
      {"accepted", false, ConfirmResult::Ok, 3, std::nullopt},
      {"refused by the player", false, ConfirmResult::Cancel, 4, std::nullopt},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto config = EventApp::windowless_config();
    config.refuse_trade = row.refuse_setting;
    EventApp t(std::move(config));
    const auto& confirms = t.app->game.game_state.confirms;
    const auto& dialog = t.app->world.windows.confirm_dialog.state;
    t.push(ev::TradeRequested{"Bia", kTradeRequesterId, 12});
    t.drain();
    if (row.answer) {
      ASSERT_TRUE(dialog.has_value());
      EXPECT_EQ(dialog->message, "Do you want to trade with Bia?");
      EXPECT_TRUE(confirms.trade_request_pending);
      EXPECT_EQ(confirms.trade_partner_id, kTradeRequesterId);
      EXPECT_TRUE(tradev_sent(t).empty()) << "nothing goes out before the player answers";
      tradev_answer_dialog(t, *row.answer);
    } else {
      EXPECT_FALSE(dialog.has_value());
    }
    EXPECT_EQ(tradev_sent(t), std::vector<std::vector<std::uint8_t>>{tradev_answer(row.code)});
    EXPECT_FALSE(confirms.trade_request_pending);
    EXPECT_EQ(confirms.trade_partner_name, row.name_after);
    // Accepted, the server's answer is awaited for the requester.
    const auto* awaited = testing::awaited_record(*t.app, ServerWait::Stage::TradeRequest);
    EXPECT_EQ(awaited != nullptr, row.code == 3);
    if (awaited != nullptr) {
      EXPECT_EQ(awaited->named.name, "Bia");
    }
  }
}

// The partner the accepted trade opens with, by what waits for the answer;
// without an answer awaited nothing opens.
TEST(TradeEvents, AcceptedRequestOpensTheTradeWithThePendingPartner) {
  constexpr std::uint32_t kAsked = 150900;
  struct Row {
    const char* name;
    std::function<void(EventApp&)> before;
    std::optional<std::string> partner_name;  // none: nothing opens
    std::uint32_t partner_id;
  };
  const auto ask = [](bool named) {
    return [named](EventApp& t) {
      auto unit = testing::standing_unit(kAsked, game::EntityType::Player, 0, 1, 1);
      if (named) unit.name = "Caio";
      t.app->game.game_state.world.entities.insert(std::move(unit));
      std::vector<GameEvent> intents;
      intents.push_back(GameEvent::make(ev::RequestTrade{kAsked}));
      t.app->handle_ui_events(std::move(intents), t.loop);
    };
  };
  const auto requested = [](std::optional<bool> accept) {
    return [accept](EventApp& t) {
      t.push(ev::TradeRequested{"Bia", kTradeRequesterId, 12});
      t.drain();
      if (accept) t.app->respond_exchange_request(*accept);
    };
  };
  const Row rows[] = {
      {"an incoming request the player accepted: its requester", requested(true), "Bia",
       kTradeRequesterId},
      {"the player asked a named unit: that unit", ask(true), "Caio", kAsked},
      {"the player asked a unit without a known name: nobody", ask(false), "", 0},
      {"an incoming request not answered yet", requested(std::nullopt), std::nullopt, 0},
      {"a refused request", requested(false), std::nullopt, 0},
      {"nothing asked", [](EventApp&) {}, std::nullopt, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& state = t.app->game.game_state;
    state.character.base_level = 44;
    row.before(t);
    t.push(ev::TradeRequestAnswered{3, 0, 57});
    t.drain();
    const auto& trade = state.character.trade;
    EXPECT_EQ(trade.active, row.partner_name.has_value());
    EXPECT_EQ(t.app->world.windows.inventory.open, row.partner_name.has_value());
    if (!row.partner_name) continue;
    EXPECT_EQ(trade.partner_name, *row.partner_name);
    EXPECT_EQ(trade.partner_id, row.partner_id);
    // The plain answer names nobody, but only one request is awaited: the
    // answer is of the one asked, and so is the level it carries.
    EXPECT_EQ(trade.partner_values, (std::array<std::uint16_t, 2>{57, 44}));
    EXPECT_FALSE(state.confirms.trade_partner_name.has_value()) << "the partner is taken out";
    EXPECT_EQ(state.confirms.trade_partner_id, 0U);
  }
}

TEST(TradeEvents, RequestFailuresAreErrorLinesAndOpenNothing) {
  const std::pair<std::uint8_t, const char*> rows[] = {
      {0, "The character is too far away to trade."},
      {1, "The character does not exist."},
      {2, "Trade has failed."},
      {4, "The deal was rejected."},
      {5, "The other player is busy dealing."},
      {6, "Trade has failed."},
      {255, "Trade has failed."},
  };
  for (const auto& [result, line] : rows) {
    SCOPED_TRACE(result);
    EventApp t;
    t.act(ev::RequestTrade{150900});
    t.push(ev::TradeRequestAnswered{result, 0, 10});
    t.drain();
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{std::string("error: ") + line});
    EXPECT_FALSE(t.app->game.game_state.character.trade.active);
    EXPECT_FALSE(t.app->world.windows.inventory.open);
  }
}

TEST(TradeEvents, PartnerOffersReplaceZenyAndAppendItems) {
  EventApp t;
  const auto& trade = t.app->game.game_state.character.trade;
  ev::TradeItemAdded zeny;
  zeny.count = 5000;
  t.push(zeny);
  zeny.count = 40;
  t.push(zeny);
  ev::TradeItemAdded item;
  item.item_id = 1201;
  item.count = 70000;  // 0x11170: the item keeps the low 16 bits
  item.item_type = 5;
  item.refine = 7;
  item.identified = true;
  item.cards = {4001, 0, 0, 0};
  t.push(item);
  t.drain();
  EXPECT_EQ(trade.partner_zeny, 40U);
  ASSERT_EQ(trade.partner_items.size(), 1U);
  const auto& offered = trade.partner_items[0];
  EXPECT_EQ(offered.item_id, 1201);
  EXPECT_EQ(offered.index, 0);
  EXPECT_EQ(offered.amount, 0x1170);
  EXPECT_EQ(offered.item_type, ItemType::Weapon);
  EXPECT_EQ(offered.refine, 7);
  EXPECT_EQ(offered.cards[0], 4001);
  EXPECT_EQ(offered.name, "Item #1201");
}

TEST(TradeEvents, OwnOfferIsCommittedOrDroppedWithItsReason) {
  struct Row {
    std::uint8_t result;
    bool offer_waiting;
    std::optional<std::string> line;
    std::int16_t amount_in_trade;  // 0: nothing moved
  };
  const Row rows[] = {
      {0, true, std::nullopt, 2},
      {0, false, std::nullopt, 0},
      {1, true, "error: You are over your weight limit.", 0},
      {4, true, "error: That amount cannot be traded.", 0},
      {2, true, "error: The item cannot be added to the deal.", 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << int{row.result} << (row.offer_waiting ? " waiting" : ""));
    EventApp t;
    auto& character = t.app->game.game_state.character;
    character.inventory.add_item(test_support::make_item(6, ItemType::Etc, 5));
    if (row.offer_waiting) character.trade.pending_offer = {true, 6, 2};
    t.push(ev::TradeItemAddResult{6, 2, row.result});
    t.drain();
    EXPECT_FALSE(character.trade.pending_offer.active);
    const auto log = chat_log(*t.app);
    EXPECT_EQ(log.empty() ? std::nullopt : std::optional(log.front()), row.line);
    const auto& mine = character.trade.my_items;
    EXPECT_EQ(mine.empty() ? 0 : mine.front().amount, row.amount_in_trade);
    EXPECT_EQ(character.inventory.get_item(6)->amount, 5 - row.amount_in_trade);
  }

  EventApp t;
  auto& trade = t.app->game.game_state.character.trade;
  trade.pending_offer = {true, 0, 300};
  t.push_kind(ev::GameEventKind::TradeUndone);
  t.drain();
  EXPECT_FALSE(trade.pending_offer.active);
  EXPECT_TRUE(chat_log(*t.app).empty());
}

TEST(TradeEvents, LocksFollowWhoLocked) {
  const std::pair<std::uint8_t, std::pair<bool, bool>> rows[] = {
      {0, {true, false}}, {1, {false, true}}, {2, {false, false}}};
  for (const auto& [who, locks] : rows) {
    SCOPED_TRACE(who);
    EventApp t;
    const auto& trade = t.app->game.game_state.character.trade;
    t.push(ev::TradeConcluded{who});
    t.drain();
    EXPECT_EQ(std::pair(trade.my_locked, trade.partner_locked), locks);
  }
}

TEST(TradeEvents, EndedTradeLeavesNothingBehind) {
  struct Row {
    const char* name;
    std::optional<std::uint8_t> executed;  // none: cancelled
    const char* line;
  };
  const Row rows[] = {
      {"cancelled", std::nullopt, "system: The deal has been canceled."},
      {"done", 0, "system: Deal successful."},
      {"failed", 1, "error: The deal has failed."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EventApp t;
    auto& state = t.app->game.game_state;
    auto& window = t.app->world.windows.trade;
    state.character.trade.begin("Bia", kTradeRequesterId, 10, 20);
    state.character.trade.partner_zeny = 900;
    state.confirms.trade_partner_name = "Bia";
    window.open_qty_dialog(3, 20, "Flecha");
    window.zeny_input.text = "12";
    if (row.executed) {
      t.push(ev::TradeExecuted{*row.executed});
    } else {
      t.push_kind(ev::GameEventKind::TradeCanceled);
    }
    t.drain();
    EXPECT_FALSE(state.character.trade.active);
    EXPECT_EQ(state.character.trade.partner_zeny, 0U);
    EXPECT_FALSE(window.quantity_prompt.has_value());
    EXPECT_TRUE(window.zeny_input.text.empty());
    EXPECT_FALSE(state.confirms.trade_partner_name.has_value());
    EXPECT_EQ(chat_log(*t.app), std::vector<std::string>{row.line});
  }
}

}  // namespace
}  // namespace kelvanor::client_core
