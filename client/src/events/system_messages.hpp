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

#include <array>

namespace kelvanor::client_core::events::system_messages {

inline constexpr std::array<float, 4> kRed{1.0F, 0.0F, 0.0F, 1.0F};
inline constexpr std::array<float, 4> kCyan{0.0F, 1.0F, 1.0F, 1.0F};
inline constexpr std::array<float, 4> kSkillMessagePink{1.0F, 0.608F, 0.608F, 1.0F};
inline constexpr std::array<float, 4> kBindOnEquipYellow{1.0F, 1.0F, 0.431F, 1.0F};

void on_system_message(App& app, EventLoop& loop, GameEvent& event);
void on_whisper_setting_result(App& app, EventLoop& loop, GameEvent& event);
void on_memo_result(App& app, EventLoop& loop, GameEvent& event);
void on_progress_started(App& app, EventLoop& loop, GameEvent& event);
void on_progress_canceled(App& app, EventLoop& loop, GameEvent& event);
void on_message_number(App& app, EventLoop& loop, GameEvent& event);
void on_map_notice(App& app, EventLoop& loop, GameEvent& event);
void on_npc_chat(App& app, EventLoop& loop, GameEvent& event);
void on_user_count(App& app, EventLoop& loop, GameEvent& event);
void on_manner_point_give_result(App& app, EventLoop& loop, GameEvent& event);
void on_manner_point_received(App& app, EventLoop& loop, GameEvent& event);
void on_gm_status(App& app, EventLoop& loop, GameEvent& event);
void on_account_name(App& app, EventLoop& loop, GameEvent& event);
void on_skill_message(App& app, EventLoop& loop, GameEvent& event);
void on_item_bound_on_equip(App& app, EventLoop& loop, GameEvent& event);
void on_talkbox_text(App& app, EventLoop& loop, GameEvent& event);
void on_digit_shown(App& app, EventLoop& loop, GameEvent& event);
void on_boss_info(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {230, on_system_message},
    {231, on_whisper_setting_result},
    {232, on_memo_result},
    {233, on_progress_started},
    {234, on_progress_canceled},
    {235, on_message_number},
    {236, on_map_notice},
    {237, on_npc_chat},
    {238, on_user_count},
    {239, on_manner_point_give_result},
    {240, on_manner_point_received},
    {241, on_gm_status},
    {242, on_account_name},
    {243, on_skill_message},
    {244, on_item_bound_on_equip},
    {245, on_talkbox_text},
    {246, on_digit_shown},
    {247, on_boss_info},
};

}  // namespace kelvanor::client_core::events::system_messages
