// The intents of the skill tree, the skill talk-box, the status window and
// the hotkey bar: skill and stat requests, the skill use, and the hotkey
// slots.
//
// Threads: main thread. Failure: none; a skill id that names no skill is
// logged and not sent, and requests are dropped without a connection.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/social.hpp>

namespace kelvanor::client_core::events::skill {

void on_upgrade_skill(App& app, EventLoop& loop, const ev::UpgradeSkill& p);
void on_raise_stat(App& app, EventLoop& loop, const ev::RaiseStat& p);
void on_hotkeys_received(App& app, EventLoop& loop, const ev::HotkeysReceived& p);
void on_set_hotkey(App& app, EventLoop& loop, const ev::SetHotkey& p);
void on_use_skill(App& app, EventLoop& loop, const ev::UseSkill& p);
void on_use_ground_skill_with_text(App& app, EventLoop& loop, const ev::UseGroundSkillWithText& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::UpgradeSkill, on_upgrade_skill>(),
    arm<ev::RaiseStat, on_raise_stat>(),
    arm<ev::HotkeysReceived, on_hotkeys_received>(),
    arm<ev::SetHotkey, on_set_hotkey>(),
    arm<ev::UseSkill, on_use_skill>(),
    arm<ev::UseGroundSkillWithText, on_use_ground_skill_with_text>(),
};

}  // namespace kelvanor::client_core::events::skill
