// The intents of the skill tree, the skill talk-box, the status window and
// the hotkey bar: skill and stat requests, the skill use, and the hotkey
// slots.
//
// Threads: main thread. Failure: none; a skill id that names no skill is
// logged and not sent, and requests are dropped without a connection.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::skill {

void on_upgrade_skill(App& app, EventLoop& loop, GameEvent& event);
void on_raise_stat(App& app, EventLoop& loop, GameEvent& event);
void on_hotkeys_received(App& app, EventLoop& loop, GameEvent& event);
void on_set_hotkey(App& app, EventLoop& loop, GameEvent& event);
void on_use_skill(App& app, EventLoop& loop, GameEvent& event);
void on_use_ground_skill_with_text(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {216, on_upgrade_skill}, {217, on_raise_stat}, {219, on_hotkeys_received},
    {220, on_set_hotkey},    {221, on_use_skill},  {343, on_use_ground_skill_with_text},
};

}  // namespace kelvanor::client_core::events::skill
