// Chat rooms: the rooms players open over their heads (kept in the room
// registry), the room the player sits in (the chat-room window), the
// answers to entering and creating a room, and its members coming, going
// and taking over.
//
// Threads: main thread. Failure: none; refusals are system lines, and
// notices about a room the window does not show change only the chat.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/chat.hpp>

#include <array>

namespace kelvanor::client_core::events::chat_rooms {

// The room window's notice colours (red, green, blue, alpha).
inline constexpr std::array<float, 4> kEntryColour{0.255F, 0.427F, 0.424F, 1.0F};
inline constexpr std::array<float, 4> kLeaveColour{0.282F, 0.106F, 0.133F, 1.0F};
inline constexpr std::array<float, 4> kOwnerColour{0.4F, 0.4F, 0.4F, 1.0F};

void on_room_shown(App& app, EventLoop& loop, ev::ChatRoomShown& p);
void on_room_removed(App& app, EventLoop& loop, const ev::ChatRoomRemoved& p);
void on_room_entered(App& app, EventLoop& loop, ev::ChatRoomEntered& p);
void on_room_enter_refused(App& app, EventLoop& loop, const ev::ChatRoomEnterRefused& p);
void on_room_create_result(App& app, EventLoop& loop, const ev::ChatRoomCreateResult& p);
void on_member_joined(App& app, EventLoop& loop, const ev::ChatRoomMemberJoined& p);
void on_member_left(App& app, EventLoop& loop, const ev::ChatRoomMemberLeft& p);
void on_role_changed(App& app, EventLoop& loop, const ev::ChatRoomRoleChanged& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::ChatRoomShown, on_room_shown>(),
    arm<ev::ChatRoomRemoved, on_room_removed>(),
    arm<ev::ChatRoomEntered, on_room_entered>(),
    arm<ev::ChatRoomEnterRefused, on_room_enter_refused>(),
    arm<ev::ChatRoomCreateResult, on_room_create_result>(),
    arm<ev::ChatRoomMemberJoined, on_member_joined>(),
    arm<ev::ChatRoomMemberLeft, on_member_left>(),
    arm<ev::ChatRoomRoleChanged, on_role_changed>(),
};

}  // namespace kelvanor::client_core::events::chat_rooms
