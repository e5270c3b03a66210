// Chat rooms: the rooms players open over their heads (kept in the room
// registry), the room the player sits in (the chat-room window), the
// answers to entering and creating a room, and its members coming, going
// and taking over.
//
// Threads: main thread. Failure: none; refusals are system lines, and
// notices about a room the window does not show change only the chat.
#pragma once

#include "events/dispatch.hpp"

#include <array>

namespace kelvanor::client_core::events::chat_rooms {

// The room window's notice colours (red, green, blue, alpha).
inline constexpr std::array<float, 4> kEntryColour{0.255F, 0.427F, 0.424F, 1.0F};
inline constexpr std::array<float, 4> kLeaveColour{0.282F, 0.106F, 0.133F, 1.0F};
inline constexpr std::array<float, 4> kOwnerColour{0.4F, 0.4F, 0.4F, 1.0F};

void on_room_shown(App& app, EventLoop& loop, GameEvent& event);
void on_room_removed(App& app, EventLoop& loop, GameEvent& event);
void on_room_entered(App& app, EventLoop& loop, GameEvent& event);
void on_room_enter_refused(App& app, EventLoop& loop, GameEvent& event);
void on_room_create_result(App& app, EventLoop& loop, GameEvent& event);
void on_member_joined(App& app, EventLoop& loop, GameEvent& event);
void on_member_left(App& app, EventLoop& loop, GameEvent& event);
void on_role_changed(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {117, on_room_shown},         {118, on_room_removed},       {119, on_room_entered},
    {120, on_room_enter_refused}, {121, on_room_create_result}, {122, on_member_joined},
    {123, on_member_left},        {124, on_role_changed},
};

}  // namespace kelvanor::client_core::events::chat_rooms
