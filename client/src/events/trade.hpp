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

namespace kelvanor::client_core::events::trade {

void on_trade_requested(App& app, EventLoop& loop, GameEvent& event);
void on_trade_request_answered(App& app, EventLoop& loop, GameEvent& event);
void on_trade_item_added(App& app, EventLoop& loop, GameEvent& event);
void on_trade_item_add_result(App& app, EventLoop& loop, GameEvent& event);
void on_trade_concluded(App& app, EventLoop& loop, GameEvent& event);
void on_trade_canceled(App& app, EventLoop& loop, GameEvent& event);
void on_trade_executed(App& app, EventLoop& loop, GameEvent& event);
void on_trade_undone(App& app, EventLoop& loop, GameEvent& event);
// The player's yes or no to the request dialog.
void on_answer_trade_request(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {162, on_trade_requested},       {163, on_trade_request_answered}, {164, on_trade_item_added},
    {165, on_trade_item_add_result}, {166, on_trade_concluded},        {167, on_trade_canceled},
    {168, on_trade_executed},        {169, on_trade_undone},
};

inline constexpr ArmEntry kIntentRows[] = {
    {171, on_answer_trade_request},
};

}  // namespace kelvanor::client_core::events::trade
