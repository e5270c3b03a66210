// The intents of the quest windows and of the family, manner-point and
// account-name entries of the units' menu: one request each, the pending
// adoption answered, and the question asked before taking manner points.
//
// Threads: main thread. Failure: none; an answer without a pending
// adoption request sends nothing.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::family_intents {

void on_set_quest_active(App& app, EventLoop& loop, GameEvent& event);
void on_open_quest_detail(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_quest(App& app, EventLoop& loop, GameEvent& event);
void on_request_adoption(App& app, EventLoop& loop, GameEvent& event);
// Answers the pending adoption request with its ids, once.
void on_answer_adoption(App& app, EventLoop& loop, GameEvent& event);
// Giving sends at once; taking asks first, naming the unit when it is in
// view and named.
void on_ask_give_manner_point(App& app, EventLoop& loop, GameEvent& event);
void on_give_manner_point(App& app, EventLoop& loop, GameEvent& event);
void on_request_account_name(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {430, on_set_quest_active},  {431, on_open_quest_detail},    {432, on_toggle_quest},
    {443, on_request_adoption},  {444, on_answer_adoption},      {445, on_ask_give_manner_point},
    {446, on_give_manner_point}, {447, on_request_account_name},
};

}  // namespace kelvanor::client_core::events::family_intents
