// Smaller notices about units and the character: the MVP announcement and
// its reward, fame and PvP points in the chat, the attack range and the
// refusal of an attack out of range, and a unit's look changing (its
// sprite, a trap going off, the local player's new job).
//
// Threads: main thread. Failure: an unknown unit changes nothing but what
// needs no unit (the MVP effect and sound, a trap going off).
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

namespace kelvanor::client_core::events::unit_notices {

void on_mvp(App& app, EventLoop& loop, ev::MvpAnnounced& p);
void on_mvp_reward(App& app, EventLoop& loop, ev::MvpRewardReceived& p);
void on_fame_points(App& app, EventLoop& loop, ev::FamePointsChanged& p);
void on_pvp_points(App& app, EventLoop& loop, ev::PvpPointsReceived& p);
void on_attack_range(App& app, EventLoop& loop, ev::AttackRangeChanged& p);
void on_target_out_of_range(App& app, EventLoop& loop, ev::TargetOutOfRange& p);
void on_look_changed(App& app, EventLoop& loop, ev::UnitLookChanged& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::MvpAnnounced, on_mvp>(),
    arm<ev::MvpRewardReceived, on_mvp_reward>(),
    arm<ev::FamePointsChanged, on_fame_points>(),
    arm<ev::PvpPointsReceived, on_pvp_points>(),
    arm<ev::AttackRangeChanged, on_attack_range>(),
    arm<ev::TargetOutOfRange, on_target_out_of_range>(),
    arm<ev::UnitLookChanged, on_look_changed>(),
};

}  // namespace kelvanor::client_core::events::unit_notices
