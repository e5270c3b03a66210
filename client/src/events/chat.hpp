// Public chat heard on the map and the echo of the player's own, server
// broadcasts, the top-10 rankings, the star-place and star-target notices
// and the star-place question; and the intents of chat, emotions and chat
// rooms: a typed line, an emotion, entering, creating, changing and leaving
// a room, and the owner's actions on its members.
//
// Threads: main thread. Failure: none; a room's password goes into its
// request only; without the message table the star notices show nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/chat.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::client_core::events::chat {

inline constexpr std::array<float, 4> kGameMasterYellow{1.0F, 1.0F, 0.0F, 1.0F};
// Lines copied into the chat-room window: another unit's and the player's.
inline constexpr std::array<float, 4> kRoomLineBlack{0.0F, 0.0F, 0.0F, 1.0F};
inline constexpr std::array<float, 4> kRoomOwnLine{0.192F, 0.349F, 0.216F, 1.0F};

inline constexpr std::string_view kStarSound = "effect\\piring.wav";

// A public chat text is the speaker's name, " : " and the words. The bubble
// shows the words up to a second " : "; none without a " : ".
[[nodiscard]] std::optional<std::string_view> speech_bubble_text(std::string_view text);
[[nodiscard]] std::optional<std::string_view> speaker_name(std::string_view text);

void on_chat_received(App& app, EventLoop& loop, const ev::ChatReceived& p);
void on_own_chat_echoed(App& app, EventLoop& loop, const ev::OwnChatEchoed& p);
void on_ranking_received(App& app, EventLoop& loop, const ev::FameRankingReceived& p);
void on_broadcast_received(App& app, EventLoop& loop, ev::BroadcastReceived& p);
void on_star_skill_shown(App& app, EventLoop& loop, const ev::StarSkillShown& p);
void on_star_place_requested(App& app, EventLoop& loop, const ev::StarPlaceRequested& p);
void on_agree_star_place(App& app, EventLoop& loop, const ev::AgreeStarPlace& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::ChatReceived, on_chat_received>(),
    arm<ev::OwnChatEchoed, on_own_chat_echoed>(),
    arm<ev::FameRankingReceived, on_ranking_received>(),
    arm<ev::BroadcastReceived, on_broadcast_received>(),
    arm<ev::StarSkillShown, on_star_skill_shown>(),
    arm<ev::StarPlaceRequested, on_star_place_requested>(),
    arm<ev::AgreeStarPlace, on_agree_star_place>(),
};

// The member menu's items, in their order.
inline constexpr std::string_view kHandOverChat = "Hand Over Chat";
inline constexpr std::string_view kKick = "Kick";

void on_submit_chat_line(App& app, EventLoop& loop, const ev::SubmitChatLine& p);
void on_send_emotion(App& app, EventLoop& loop, const ev::SendEmotion& p);
// Asks to enter the chat room `room_id` and awaits the answer, which opens
// the room's window.
void join_chat_room(App& app, std::uint32_t room_id);
void on_join_chat_room(App& app, EventLoop& loop, const ev::JoinChatRoom& p);
void on_toggle_chat_room_create(App& app, EventLoop& loop);
void on_create_chat_room(App& app, EventLoop& loop, const ev::CreateChatRoom& p);
void on_change_chat_room(App& app, EventLoop& loop, const ev::ChangeChatRoom& p);
void on_leave_chat_room(App& app, EventLoop& loop);
void on_open_chat_room_settings(App& app, EventLoop& loop);
void on_expel_chat_member(App& app, EventLoop& loop, const ev::ExpelChatMember& p);
void on_give_chat_room_ownership(App& app, EventLoop& loop, const ev::GiveChatRoomOwnership& p);
void on_open_chat_member_menu(App& app, EventLoop& loop, const ev::OpenChatMemberMenu& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::SubmitChatLine, on_submit_chat_line>(),
    arm<ev::SendEmotion, on_send_emotion>(),
    arm<ev::JoinChatRoom, on_join_chat_room>(),
    arm<ev::GameEventKind::ToggleChatRoomCreate, on_toggle_chat_room_create>(),
    arm<ev::CreateChatRoom, on_create_chat_room>(),
    arm<ev::ChangeChatRoom, on_change_chat_room>(),
    arm<ev::GameEventKind::LeaveChatRoom, on_leave_chat_room>(),
    arm<ev::GameEventKind::OpenChatRoomSettings, on_open_chat_room_settings>(),
    arm<ev::ExpelChatMember, on_expel_chat_member>(),
    arm<ev::GiveChatRoomOwnership, on_give_chat_room_ownership>(),
    arm<ev::OpenChatMemberMenu, on_open_chat_member_menu>(),
};

}  // namespace kelvanor::client_core::events::chat
