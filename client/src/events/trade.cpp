#include "events/trade.hpp"

#include "events/inventory.hpp"
#include "events/waits.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/network/sender/trade_npc_requests.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace kelvanor::client_core {

namespace events::trade {

namespace {

namespace ev = game::event;

spdlog::logger* trade_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::trade");
  return logger.get();
}

// Both ends of a trade (done or cancelled) leave nothing behind: the
// mirror of the deal, the half-typed amount and the partner.
void close_trade(App& app) {
  app.game.game_state.character.trade.reset();
  app.world.windows.trade.reset_input();
  app.game.game_state.confirms.forget_trade_requester();
}

// Whom the trade an answer opens is with, as the window names them.
struct Partner {
  std::string name;
  std::uint32_t id = 0;
};

// The partner a request named: without a name the trade opens with
// nobody named. The player's own request named the unit, an accepted one
// the character that asked.
Partner partner_of(const AwaitedNames& named) {
  Partner partner{named.name.value_or(""), 0};
  if (!partner.name.empty()) partner.id = named.account_id.value_or(named.character_id.value_or(0));
  return partner;
}

// What the trade request `p` answers named, the request then no longer
// awaited; none when no trade request is awaited (the answer is ignored).
struct Answered {
  AwaitedNames named;
  // The answer is of the person the request named, so what else it tells
  // (the level) is theirs: it named their character, or it was the only
  // trade request awaited and that request named no other character.
  bool placed = false;
};

std::optional<Answered> answered_request(App& app, const ev::TradeRequestAnswered& p) {
  constexpr auto stage = waits::Stage::TradeRequest;
  if (p.character_id != 0) {
    if (auto request = waits::take_naming(app, stage, {.character_id = p.character_id})) {
      return Answered{std::move(request->named), true};
    }
  }
  const auto awaited = app.game.game_state.session.waits.awaited();
  const bool only_one =
      std::ranges::count_if(awaited, [](const ServerWait& w) { return w.stage == stage; }) == 1;
  // The plain answer names nobody, and a character no request names is
  // one the client cannot place (a unit known by its account alone keeps
  // no character): either is for the pending partner, the one asked, or
  // the last one asked where several are.
  auto request = waits::take(app, ev::GameEventKind::TradeRequestAnswered, stage);
  if (!request) return std::nullopt;
  const bool placed = only_one && (p.character_id == 0 || !request->named.character_id);
  return Answered{std::move(request->named), placed};
}

// A character id of 0 names nobody.
std::optional<std::uint32_t> known_id(std::uint32_t id) {
  return id != 0 ? std::optional(id) : std::nullopt;
}

// Whether a trade question of `asker` comes from `partner`: by the
// character where both name it, else by the name.
bool same_person(const AwaitedNames& asker, const AwaitedNames& partner) {
  if (asker.character_id && partner.character_id) {
    return *asker.character_id == *partner.character_id;
  }
  return asker.name && !asker.name->empty() && asker.name == partner.name;
}

// The player trades with one partner at a time: a trade question that
// stands as a trade opens, or comes while one is open, is the partner's,
// which the open trade answers (it closes with nothing sent), or anyone
// else's, answered no, for its yes could open nothing.
// Each asker is logged once, so that a flood of questions writes a line
// per asker, not per question; every question is still answered.
void settle_question(App& app, const AwaitedNames& asker, const AwaitedNames& partner) {
  auto& confirms = app.game.game_state.confirms;
  const auto name = asker.name.value_or("");
  const bool first = confirms.settled_trade_askers.first(
      std::pair<std::uint32_t, std::string>{asker.character_id.value_or(0), name});
  if (same_person(asker, partner)) {
    if (first) {
      trade_log()->info("The trade question of {} closes: the trade with them is open", name);
    }
    confirms.forget_trade_requester();
  } else {
    if (first) trade_log()->info("The trade question of {} is refused: a trade is open", name);
    app.respond_exchange_request(false);
  }
}

// Another player's trade question still on screen when a trade with
// `partner` opens goes with its answer.
void settle_open_question(App& app, const AwaitedNames& partner) {
  auto& state = app.game.game_state;
  const auto& confirms = state.confirms;
  if (!confirms.trade_request_pending) return;
  settle_question(
      app,
      {.character_id = known_id(confirms.trade_partner_id), .name = confirms.trade_partner_name},
      partner);
  state.drop_confirm(app.world.windows);
}

}  // namespace

void on_trade_requested(App& app, EventLoop& /*loop*/, const ev::TradeRequested& p) {
  if (const auto& trade = app.game.game_state.character.trade; trade.active) {
    settle_question(
        app, {.character_id = known_id(p.requester_character_id), .name = p.requester_name},
        {.character_id = known_id(trade.partner_character_id), .name = trade.partner_name});
    return;
  }
  const bool refuse = app.game.game_state.begin_trade_request(app.world.windows, p.requester_name,
                                                              p.requester_character_id,
                                                              app.screens.config.refuse_trade);
  if (refuse) app.respond_exchange_request(false);
}

void on_trade_request_answered(App& app, EventLoop& /*loop*/, const ev::TradeRequestAnswered& p) {
  constexpr std::uint8_t kAccepted = 3;
  auto& state = app.game.game_state;
  auto& character = state.character;
  if (p.result == kAccepted && character.trade.active) {
    // The one trade of the player is open: nothing can open another.
    waits::ignore(app, ev::GameEventKind::TradeRequestAnswered, "a trade is already open");
    return;
  }
  const auto asked = answered_request(app, p);
  if (!asked) return;
  auto& chat = app.world.windows.chat;
  switch (p.result) {
    case 0:
      chat.add_error("The character is too far away to trade.");
      break;
    case 1:
      chat.add_error("The character does not exist.");
      break;
    case kAccepted: {
      // No other request of the player's can open a trade now.
      waits::end_stage(app, waits::Stage::TradeRequest);
      settle_open_question(app, asked->named);
      auto partner = partner_of(asked->named);
      // An answer the client could not place may be anyone's: its level
      // is not shown beside the name of the one asked (0, as the plain
      // answer that carries none).
      const auto level = asked->placed ? std::max<std::int16_t>(p.partner_level, 0) : 0;
      character.trade.begin(std::move(partner.name), partner.id, static_cast<std::uint16_t>(level),
                            character.base_level);
      character.trade.partner_character_id = asked->named.character_id.value_or(0);
      app.world.windows.inventory.open = true;
      break;
    }
    case 4:
      chat.add_error("The deal was rejected.");
      break;
    case 5:
      chat.add_error("The other player is busy dealing.");
      break;
    default:
      chat.add_error("Trade has failed.");
      break;
  }
}

void on_trade_item_added(App& app, EventLoop& /*loop*/, const ev::TradeItemAdded& p) {
  auto& state = app.game.game_state;
  auto& trade = state.character.trade;
  if (p.item_id == 0) {
    // The partner's zeny offer is the whole amount, not an increment.
    trade.partner_zeny = static_cast<std::uint64_t>(std::max(p.count, 0));
    return;
  }
  auto [name, resource] =
      game::inventory::resolve_name_and_resource(p.item_id, p.identified, &state.tables);
  game::Item item;
  item.name = std::move(name);
  item.resource_name = std::move(resource);
  item.cards = p.cards;
  item.index = 0;
  item.item_id = p.item_id;
  // Item amounts are 16-bit: the low half of the offered count.
  item.amount = static_cast<std::int16_t>(p.count);
  item.identified = p.identified;
  item.damaged = p.damaged;
  item.refine = p.refine;
  item.item_type = game::inventory::item_type_from_number(p.item_type, p.item_id);
  inventory::preload_item_icon(app, &item);
  trade.add_other_item(std::move(item));
}

void on_trade_item_add_result(App& app, EventLoop& /*loop*/, const ev::TradeItemAddResult& p) {
  auto& character = app.game.game_state.character;
  if (p.result == 0) {
    character.commit_trade_add();
    return;
  }
  character.trade.pending_offer.active = false;
  auto& chat = app.world.windows.chat;
  switch (p.result) {
    case 1:
      chat.add_error("You are over your weight limit.");
      break;
    case 4:
      chat.add_error("That amount cannot be traded.");
      break;
    default:
      chat.add_error("The item cannot be added to the deal.");
      break;
  }
}

void on_trade_concluded(App& app, EventLoop& /*loop*/, const ev::TradeConcluded& p) {
  auto& trade = app.game.game_state.character.trade;
  if (p.who == 0) trade.my_locked = true;
  if (p.who == 1) trade.partner_locked = true;
}

void on_trade_canceled(App& app, EventLoop& /*loop*/) {
  close_trade(app);
  app.world.windows.chat.add_system("The deal has been canceled.");
}

void on_trade_executed(App& app, EventLoop& /*loop*/, const ev::TradeExecuted& p) {
  if (p.result != 0) {
    app.world.windows.chat.add_error("The deal has failed.");
  } else {
    app.world.windows.chat.add_system("Deal successful.");
  }
  close_trade(app);
}

void on_trade_undone(App& app, EventLoop& /*loop*/) {
  app.game.game_state.character.trade.pending_offer.active = false;
}

void on_answer_trade_request(App& app, EventLoop& /*loop*/, const ev::AnswerTradeRequest& p) {
  app.respond_exchange_request(p.accept);
}

}  // namespace events::trade

void App::respond_exchange_request(bool accept) {
  auto& confirms = game.game_state.confirms;
  if (accept && game.game_state.character.trade.active) {
    // The player's one trade is open: an acceptance could open nothing.
    events::trade::trade_log()->info("The trade question is not accepted: a trade is open");
    confirms.forget_trade_requester();
    return;
  }
  confirms.trade_request_pending = false;
  // Accepted, the server's word opens the trade with the one who asked, in
  // place of any request of the player's own to them.
  constexpr std::uint8_t kAccept = 3;
  constexpr std::uint8_t kRefuse = 4;
  events::waits::reply(
      *this, network::sender::build_ack_exchange_item_packet(accept ? kAccept : kRefuse),
      {.character_id =
           confirms.trade_partner_id != 0 ? std::optional(confirms.trade_partner_id) : std::nullopt,
       .name = confirms.trade_partner_name},
      accept);
  confirms.forget_trade_requester();
}

}  // namespace kelvanor::client_core
