// The zone server's short notices: numbered messages, whisper settings, warp
// memo points, progress bars, map notices, NPC chat lines, user counts,
// manner points, status checks, account names, skill messages, bind-on-equip
// warnings, talkie-box texts, digit clocks and boss information; also the
// system line a window asks for.
//
// Threads: main thread. Failure: none; a message number the game data lacks
// is logged at debug level and shows nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>

#include <array>

namespace kelvanor::client_core::events::system_messages {

inline constexpr std::array<float, 4> kRed{1.0F, 0.0F, 0.0F, 1.0F};
inline constexpr std::array<float, 4> kCyan{0.0F, 1.0F, 1.0F, 1.0F};
inline constexpr std::array<float, 4> kSkillMessagePink{1.0F, 0.608F, 0.608F, 1.0F};
inline constexpr std::array<float, 4> kBindOnEquipYellow{1.0F, 1.0F, 0.431F, 1.0F};

void on_system_message(App& app, EventLoop& loop, ev::SystemMessage& p);
void on_whisper_setting_result(App& app, EventLoop& loop, const ev::WhisperSettingResult& p);
void on_memo_result(App& app, EventLoop& loop, const ev::MemoResult& p);
void on_progress_started(App& app, EventLoop& loop, const ev::ProgressStarted& p);
void on_progress_canceled(App& app, EventLoop& loop);
void on_message_number(App& app, EventLoop& loop, const ev::MessageNumberReceived& p);
void on_map_notice(App& app, EventLoop& loop, const ev::MapNotice& p);
void on_npc_chat(App& app, EventLoop& loop, const ev::NpcChatReceived& p);
void on_user_count(App& app, EventLoop& loop, const ev::UserCountReceived& p);
void on_manner_point_give_result(App& app, EventLoop& loop, const ev::MannerPointGiveResult& p);
void on_manner_point_received(App& app, EventLoop& loop, const ev::MannerPointReceived& p);
void on_gm_status(App& app, EventLoop& loop, const ev::GmStatusReceived& p);
void on_account_name(App& app, EventLoop& loop, const ev::AccountNameReceived& p);
void on_skill_message(App& app, EventLoop& loop, const ev::SkillMessage& p);
void on_item_bound_on_equip(App& app, EventLoop& loop, const ev::ItemBoundOnEquip& p);
void on_talkbox_text(App& app, EventLoop& loop, const ev::TalkboxTextReceived& p);
void on_digit_shown(App& app, EventLoop& loop, const ev::DigitShown& p);
void on_boss_info(App& app, EventLoop& loop, const ev::BossInfoReceived& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::SystemMessage, on_system_message>(),
    arm<ev::WhisperSettingResult, on_whisper_setting_result>(),
    arm<ev::MemoResult, on_memo_result>(),
    arm<ev::ProgressStarted, on_progress_started>(),
    arm<ev::GameEventKind::ProgressCanceled, on_progress_canceled>(),
    arm<ev::MessageNumberReceived, on_message_number>(),
    arm<ev::MapNotice, on_map_notice>(),
    arm<ev::NpcChatReceived, on_npc_chat>(),
    arm<ev::UserCountReceived, on_user_count>(),
    arm<ev::MannerPointGiveResult, on_manner_point_give_result>(),
    arm<ev::MannerPointReceived, on_manner_point_received>(),
    arm<ev::GmStatusReceived, on_gm_status>(),
    arm<ev::AccountNameReceived, on_account_name>(),
    arm<ev::SkillMessage, on_skill_message>(),
    arm<ev::ItemBoundOnEquip, on_item_bound_on_equip>(),
    arm<ev::TalkboxTextReceived, on_talkbox_text>(),
    arm<ev::DigitShown, on_digit_shown>(),
    arm<ev::BossInfoReceived, on_boss_info>(),
};

}  // namespace kelvanor::client_core::events::system_messages
