// The character's learned skills, the skills items grant and the hotkey bar,
// kept in step with the zone server.
//
// Threads: main thread. Failure: none; an event without a known skill
// changes nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::skills {

void on_skill_list(App& app, EventLoop& loop, const ev::SkillListReceived& p);
void on_skill_updated(App& app, EventLoop& loop, const ev::SkillUpdated& p);
void on_skill_added(App& app, EventLoop& loop, const ev::SkillAdded& p);
void on_hotkeys(App& app, EventLoop& loop, ev::HotkeysReceived& p);
void on_item_skill(App& app, EventLoop& loop, const ev::ItemSkillGranted& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::SkillListReceived, on_skill_list>(), arm<ev::SkillUpdated, on_skill_updated>(),
    arm<ev::SkillAdded, on_skill_added>(),       arm<ev::HotkeysReceived, on_hotkeys>(),
    arm<ev::ItemSkillGranted, on_item_skill>(),
};

}  // namespace kelvanor::client_core::events::skills
