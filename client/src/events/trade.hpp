// Trades between two players kept in step with the zone server: a request
// asked of the player (or refused at once when the settings say so), the
// server's answer that opens the trade, the partner's offers, the answers to
// the player's own offers, the two locks, and the end of the trade; also the
// player's answer to a request.
//
// Threads: main thread. Failure: none; refusals and failures are chat
// lines, and the answer to a request is dropped without a connection.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::trade {

void on_trade_requested(App& app, EventLoop& loop, const ev::TradeRequested& p);
void on_trade_request_answered(App& app, EventLoop& loop, const ev::TradeRequestAnswered& p);
void on_trade_item_added(App& app, EventLoop& loop, const ev::TradeItemAdded& p);
void on_trade_item_add_result(App& app, EventLoop& loop, const ev::TradeItemAddResult& p);
void on_trade_concluded(App& app, EventLoop& loop, const ev::TradeConcluded& p);
void on_trade_canceled(App& app, EventLoop& loop);
void on_trade_executed(App& app, EventLoop& loop, const ev::TradeExecuted& p);
void on_trade_undone(App& app, EventLoop& loop);
// The player's yes or no to the request dialog.
void on_answer_trade_request(App& app, EventLoop& loop, const ev::AnswerTradeRequest& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::TradeRequested, on_trade_requested>(),
    arm<ev::TradeRequestAnswered, on_trade_request_answered>(),
    arm<ev::TradeItemAdded, on_trade_item_added>(),
    arm<ev::TradeItemAddResult, on_trade_item_add_result>(),
    arm<ev::TradeConcluded, on_trade_concluded>(),
    arm<ev::GameEventKind::TradeCanceled, on_trade_canceled>(),
    arm<ev::TradeExecuted, on_trade_executed>(),
    arm<ev::GameEventKind::TradeUndone, on_trade_undone>(),
};

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::AnswerTradeRequest, on_answer_trade_request>(),
};

}  // namespace kelvanor::client_core::events::trade
