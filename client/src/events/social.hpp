// Whispers, guild chat and the friend list: incoming whispers and guild
// lines, the fate of a whisper the player sent, the friend list with its
// online states, additions and removals, and friend requests.
//
// Threads: main thread. Failure: none; unknown friends change nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/social.hpp>

namespace kelvanor::client_core::events::social {

void on_guild_chat(App& app, EventLoop& loop, ev::GuildChatReceived& p);
void on_whisper(App& app, EventLoop& loop, ev::WhisperReceived& p);
void on_whisper_result(App& app, EventLoop& loop, const ev::WhisperResult& p);
void on_friend_list(App& app, EventLoop& loop, ev::FriendListReceived& p);
void on_friend_state(App& app, EventLoop& loop, const ev::FriendStateChanged& p);
void on_friend_added(App& app, EventLoop& loop, const ev::FriendAdded& p);
void on_friend_removed(App& app, EventLoop& loop, const ev::FriendRemoved& p);
void on_friend_request(App& app, EventLoop& loop, const ev::FriendRequestReceived& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::GuildChatReceived, on_guild_chat>(),
    arm<ev::WhisperReceived, on_whisper>(),
    arm<ev::WhisperResult, on_whisper_result>(),
    arm<ev::FriendListReceived, on_friend_list>(),
    arm<ev::FriendStateChanged, on_friend_state>(),
    arm<ev::FriendAdded, on_friend_added>(),
    arm<ev::FriendRemoved, on_friend_removed>(),
    arm<ev::FriendRequestReceived, on_friend_request>(),
};

}  // namespace kelvanor::client_core::events::social
