// The party: the answer to creating one, the member list and its changes
// (joins, leaves, hit points, positions), invitations both ways, the
// party's options, the server's configuration switches and party chat.
//
// Threads: main thread. Failure: none; events for members or a party the
// client does not hold change nothing.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::party {

void on_create_result(App& app, EventLoop& loop, GameEvent& event);
void on_list(App& app, EventLoop& loop, GameEvent& event);
void on_member_added(App& app, EventLoop& loop, GameEvent& event);
void on_member_removed(App& app, EventLoop& loop, GameEvent& event);
void on_member_hp(App& app, EventLoop& loop, GameEvent& event);
void on_member_moved(App& app, EventLoop& loop, GameEvent& event);
void on_invite_received(App& app, EventLoop& loop, GameEvent& event);
void on_invite_answered(App& app, EventLoop& loop, GameEvent& event);
void on_exp_option(App& app, EventLoop& loop, GameEvent& event);
void on_options(App& app, EventLoop& loop, GameEvent& event);
void on_config(App& app, EventLoop& loop, GameEvent& event);
void on_chat(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {263, on_create_result},   {264, on_list},
    {265, on_member_added},    {266, on_member_removed},
    {267, on_member_hp},       {268, on_member_moved},
    {269, on_invite_received}, {270, on_invite_answered},
    {271, on_exp_option},      {272, on_options},
    {273, on_config},          {275, on_chat},
};

}  // namespace kelvanor::client_core::events::party
