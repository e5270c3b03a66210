// The intents of the quest windows and of the family, manner-point and
// account-name entries of the units' menu: one request each, the pending
// adoption answered, and the question asked before taking manner points.
//
// Threads: main thread. Failure: none; an answer without a pending
// adoption request sends nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/production.hpp>

namespace kelvanor::client_core::events::family_intents {

void on_set_quest_active(App& app, EventLoop& loop, const ev::SetQuestActive& p);
void on_open_quest_detail(App& app, EventLoop& loop, const ev::OpenQuestDetail& p);
void on_toggle_quest(App& app, EventLoop& loop);
void on_request_adoption(App& app, EventLoop& loop, const ev::RequestAdoption& p);
// Answers the pending adoption request with its ids, once.
void on_answer_adoption(App& app, EventLoop& loop, const ev::AnswerAdoption& p);
// Giving sends at once; taking asks first, naming the unit when it is in
// view and named.
void on_ask_give_manner_point(App& app, EventLoop& loop, const ev::AskGiveMannerPoint& p);
void on_give_manner_point(App& app, EventLoop& loop, const ev::GiveMannerPoint& p);
void on_request_account_name(App& app, EventLoop& loop, const ev::RequestAccountName& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::SetQuestActive, on_set_quest_active>(),
    arm<ev::OpenQuestDetail, on_open_quest_detail>(),
    arm<ev::GameEventKind::ToggleQuest, on_toggle_quest>(),
    arm<ev::RequestAdoption, on_request_adoption>(),
    arm<ev::AnswerAdoption, on_answer_adoption>(),
    arm<ev::AskGiveMannerPoint, on_ask_give_manner_point>(),
    arm<ev::GiveMannerPoint, on_give_manner_point>(),
    arm<ev::RequestAccountName, on_request_account_name>(),
};

}  // namespace kelvanor::client_core::events::family_intents
