// Smaller notices about units and the character: the MVP announcement and
// its reward, fame and PvP points in the chat, the attack range and the
// refusal of an attack out of range, and a unit's look changing (its
// sprite, a trap going off, the local player's new job).
//
// Threads: main thread. Failure: an unknown unit changes nothing but what
// needs no unit (the MVP effect and sound, a trap going off).
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::unit_notices {

void on_mvp(App& app, EventLoop& loop, GameEvent& event);
void on_mvp_reward(App& app, EventLoop& loop, GameEvent& event);
void on_fame_points(App& app, EventLoop& loop, GameEvent& event);
void on_pvp_points(App& app, EventLoop& loop, GameEvent& event);
void on_attack_range(App& app, EventLoop& loop, GameEvent& event);
void on_target_out_of_range(App& app, EventLoop& loop, GameEvent& event);
void on_look_changed(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {58, on_mvp},          {59, on_mvp_reward},          {60, on_fame_points},  {61, on_pvp_points},
    {66, on_attack_range}, {67, on_target_out_of_range}, {68, on_look_changed},
};

}  // namespace kelvanor::client_core::events::unit_notices
