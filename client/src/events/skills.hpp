// The character's learned skills, the skills items grant and the hotkey bar,
// kept in step with the zone server.
//
// Threads: main thread. Failure: none; an event without a known skill
// changes nothing.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::skills {

void on_skill_list(App& app, EventLoop& loop, GameEvent& event);
void on_skill_updated(App& app, EventLoop& loop, GameEvent& event);
void on_skill_added(App& app, EventLoop& loop, GameEvent& event);
void on_hotkeys(App& app, EventLoop& loop, GameEvent& event);
void on_item_skill(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {213, on_skill_list}, {214, on_skill_updated}, {215, on_skill_added},
    {219, on_hotkeys},    {223, on_item_skill},
};

}  // namespace kelvanor::client_core::events::skills
