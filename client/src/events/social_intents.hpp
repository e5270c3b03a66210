// The intents of the chat, party, party-settings and friends windows and of
// the units' menus: the account configuration flags, whispers, forming and
// running a party, and the friend list.
//
// Threads: main thread. Failure: none; a request is not sent where the
// waits hold it back (the player is told) or without a connection.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/social.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::client_core::events::social_intents {

// The configuration type comes counted from 1; the request counts from 0,
// in 8 bits (type 0 goes out as 255).
void on_set_config(App& app, EventLoop& loop, const ev::SetConfig& p);
// Sends the whisper and awaits the server's answer, which tells whether
// it reached `receiver`.
void whisper(App& app, std::string receiver, std::string text);
// Asks the server to make a party called `name`, and awaits its answer;
// once it is made, the player with account `invite`, when given, is
// invited to it.
void make_party(App& app, std::string_view name, std::optional<std::uint32_t> invite = {});
// Invites the character called `name` to the player's party, and awaits
// the answer.
void invite_to_party_by_name(App& app, const std::string& name);
void on_send_whisper(App& app, EventLoop& loop, ev::SendWhisper& p);
void on_start_whisper_to(App& app, EventLoop& loop, const ev::StartWhisperTo& p);
// In a party: invites. Outside one: makes a party (named after the
// selected character, else "Party") and invites once it exists.
void on_invite_to_party(App& app, EventLoop& loop, const ev::InviteToParty& p);
void on_answer_party_invite(App& app, EventLoop& loop, const ev::AnswerPartyInvite& p);
void on_leave_party(App& app, EventLoop& loop);
void on_expel_party_member(App& app, EventLoop& loop, const ev::ExpelPartyMember& p);
void on_set_party_exp_share(App& app, EventLoop& loop, const ev::SetPartyExpShare& p);
void on_send_party_chat(App& app, EventLoop& loop, const ev::SendPartyChat& p);
void on_create_party(App& app, EventLoop& loop, const ev::CreateParty& p);
void on_change_party_leader(App& app, EventLoop& loop, const ev::ChangePartyLeader& p);
void on_invite_to_party_by_name(App& app, EventLoop& loop, const ev::InviteToPartyByName& p);
// The party settings window: the same mode again closes it; otherwise it
// opens in that mode, editable in mode 0 or for the leader.
void on_toggle_party_settings(App& app, EventLoop& loop, const ev::TogglePartyMemberMenu& p);
void on_add_friend(App& app, EventLoop& loop, const ev::AddFriend& p);
void on_answer_friend_request(App& app, EventLoop& loop, const ev::AnswerFriendRequest& p);
void on_remove_friend(App& app, EventLoop& loop, const ev::RemoveFriend& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::SetConfig, on_set_config>(),
    arm<ev::SendWhisper, on_send_whisper>(),
    arm<ev::InviteToParty, on_invite_to_party>(),
    arm<ev::AnswerPartyInvite, on_answer_party_invite>(),
    arm<ev::GameEventKind::LeaveParty, on_leave_party>(),
    arm<ev::ExpelPartyMember, on_expel_party_member>(),
    arm<ev::SetPartyExpShare, on_set_party_exp_share>(),
    arm<ev::SendPartyChat, on_send_party_chat>(),
    arm<ev::CreateParty, on_create_party>(),
    arm<ev::ChangePartyLeader, on_change_party_leader>(),
    arm<ev::InviteToPartyByName, on_invite_to_party_by_name>(),
    arm<ev::TogglePartyMemberMenu, on_toggle_party_settings>(),
    arm<ev::AddFriend, on_add_friend>(),
    arm<ev::AnswerFriendRequest, on_answer_friend_request>(),
    arm<ev::RemoveFriend, on_remove_friend>(),
    arm<ev::StartWhisperTo, on_start_whisper_to>(),
};

}  // namespace kelvanor::client_core::events::social_intents
