// The intents of the chat, party, party-settings and friends windows and of
// the units' menus: the account configuration flags, whispers, forming and
// running a party, and the friend list.
//
// Threads: main thread. Failure: none; requests are dropped without a
// connection.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::social_intents {

// The configuration type comes counted from 1; the request counts from 0,
// in 8 bits (type 0 goes out as 255).
void on_set_config(App& app, EventLoop& loop, GameEvent& event);
// Sends, then remembers the whisper for the server's answer.
void on_send_whisper(App& app, EventLoop& loop, GameEvent& event);
void on_start_whisper_to(App& app, EventLoop& loop, GameEvent& event);
// In a party: invites. Outside one: makes a party (named after the
// selected character, else "Party") and invites once it exists.
void on_invite_to_party(App& app, EventLoop& loop, GameEvent& event);
void on_answer_party_invite(App& app, EventLoop& loop, GameEvent& event);
void on_leave_party(App& app, EventLoop& loop, GameEvent& event);
void on_expel_party_member(App& app, EventLoop& loop, GameEvent& event);
void on_set_party_exp_share(App& app, EventLoop& loop, GameEvent& event);
void on_send_party_chat(App& app, EventLoop& loop, GameEvent& event);
void on_create_party(App& app, EventLoop& loop, GameEvent& event);
void on_change_party_leader(App& app, EventLoop& loop, GameEvent& event);
void on_invite_to_party_by_name(App& app, EventLoop& loop, GameEvent& event);
// The party settings window: the same mode again closes it; otherwise it
// opens in that mode, editable in mode 0 or for the leader.
void on_toggle_party_settings(App& app, EventLoop& loop, GameEvent& event);
void on_add_friend(App& app, EventLoop& loop, GameEvent& event);
void on_answer_friend_request(App& app, EventLoop& loop, GameEvent& event);
void on_remove_friend(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {274, on_set_config},
    {279, on_send_whisper},
    {281, on_invite_to_party},
    {282, on_answer_party_invite},
    {283, on_leave_party},
    {284, on_expel_party_member},
    {285, on_set_party_exp_share},
    {286, on_send_party_chat},
    {287, on_create_party},
    {288, on_change_party_leader},
    {289, on_invite_to_party_by_name},
    {290, on_toggle_party_settings},
    {297, on_add_friend},
    {298, on_answer_friend_request},
    {299, on_remove_friend},
    {300, on_start_whisper_to},
};

}  // namespace kelvanor::client_core::events::social_intents
