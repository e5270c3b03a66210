// Whispers, guild chat and the friend list: incoming whispers and guild
// lines, the fate of a whisper the player sent, the friend list with its
// online states, additions and removals, and friend requests.
//
// Threads: main thread. Failure: none; unknown friends change nothing.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::social {

void on_guild_chat(App& app, EventLoop& loop, GameEvent& event);
void on_whisper(App& app, EventLoop& loop, GameEvent& event);
void on_whisper_result(App& app, EventLoop& loop, GameEvent& event);
void on_friend_list(App& app, EventLoop& loop, GameEvent& event);
void on_friend_state(App& app, EventLoop& loop, GameEvent& event);
void on_friend_added(App& app, EventLoop& loop, GameEvent& event);
void on_friend_removed(App& app, EventLoop& loop, GameEvent& event);
void on_friend_request(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {276, on_guild_chat},     {277, on_whisper},        {278, on_whisper_result},
    {291, on_friend_list},    {292, on_friend_state},   {293, on_friend_added},
    {294, on_friend_removed}, {295, on_friend_request},
};

}  // namespace kelvanor::client_core::events::social
