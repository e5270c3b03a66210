// The intents of chat, emotions and chat rooms: a typed line, an emotion,
// entering, creating, changing and leaving a room, and the owner's actions
// on its members.
//
// Threads: main thread. Failure: none; a room's password goes into its
// request only.
#pragma once

#include "events/dispatch.hpp"

#include <string_view>

namespace kelvanor::client_core::events::chat {

// The member menu's items, in their order.
inline constexpr std::string_view kHandOverChat = "Hand Over Chat";
inline constexpr std::string_view kKick = "Kick";

void on_submit_chat_line(App& app, EventLoop& loop, GameEvent& event);
void on_send_emotion(App& app, EventLoop& loop, GameEvent& event);
void on_join_chat_room(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_chat_room_create(App& app, EventLoop& loop, GameEvent& event);
void on_create_chat_room(App& app, EventLoop& loop, GameEvent& event);
void on_change_chat_room(App& app, EventLoop& loop, GameEvent& event);
void on_leave_chat_room(App& app, EventLoop& loop, GameEvent& event);
void on_open_chat_room_settings(App& app, EventLoop& loop, GameEvent& event);
void on_expel_chat_member(App& app, EventLoop& loop, GameEvent& event);
void on_give_chat_room_ownership(App& app, EventLoop& loop, GameEvent& event);
void on_open_chat_member_menu(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {92, on_submit_chat_line},       {93, on_send_emotion},
    {125, on_join_chat_room},        {126, on_toggle_chat_room_create},
    {127, on_create_chat_room},      {128, on_change_chat_room},
    {129, on_leave_chat_room},       {130, on_open_chat_room_settings},
    {131, on_expel_chat_member},     {132, on_give_chat_room_ownership},
    {133, on_open_chat_member_menu},
};

}  // namespace kelvanor::client_core::events::chat
