// The party: the answer to creating one, the member list and its changes
// (joins, leaves, hit points, positions), invitations both ways, the
// party's options, the server's configuration switches and party chat.
//
// Threads: main thread. Failure: none; events for members or a party the
// client does not hold change nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/social.hpp>

namespace kelvanor::client_core::events::party {

// Invites the player with `account_id` into the party, and awaits the
// answer that names that player (by the name its unit shows, when known).
void invite(App& app, std::uint32_t account_id);

void on_create_result(App& app, EventLoop& loop, const ev::PartyCreateResult& p);
void on_list(App& app, EventLoop& loop, ev::PartyListReceived& p);
void on_member_added(App& app, EventLoop& loop, ev::PartyMemberAdded& p);
void on_member_removed(App& app, EventLoop& loop, const ev::PartyMemberRemoved& p);
void on_member_hp(App& app, EventLoop& loop, const ev::PartyMemberHpChanged& p);
void on_member_moved(App& app, EventLoop& loop, const ev::PartyMemberMoved& p);
void on_invite_received(App& app, EventLoop& loop, const ev::PartyInviteReceived& p);
void on_invite_answered(App& app, EventLoop& loop, const ev::PartyInviteAnswered& p);
void on_exp_option(App& app, EventLoop& loop, const ev::PartyExpOptionChanged& p);
void on_options(App& app, EventLoop& loop, const ev::PartyOptionsChanged& p);
void on_config(App& app, EventLoop& loop, const ev::ConfigReceived& p);
void on_chat(App& app, EventLoop& loop, ev::PartyChatReceived& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::PartyCreateResult, on_create_result>(),
    arm<ev::PartyListReceived, on_list>(),
    arm<ev::PartyMemberAdded, on_member_added>(),
    arm<ev::PartyMemberRemoved, on_member_removed>(),
    arm<ev::PartyMemberHpChanged, on_member_hp>(),
    arm<ev::PartyMemberMoved, on_member_moved>(),
    arm<ev::PartyInviteReceived, on_invite_received>(),
    arm<ev::PartyInviteAnswered, on_invite_answered>(),
    arm<ev::PartyExpOptionChanged, on_exp_option>(),
    arm<ev::PartyOptionsChanged, on_options>(),
    arm<ev::ConfigReceived, on_config>(),
    arm<ev::PartyChatReceived, on_chat>(),
};

}  // namespace kelvanor::client_core::events::party
