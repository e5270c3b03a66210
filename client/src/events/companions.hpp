// The player's homunculus and mercenary as the server reports them: their
// properties, state changes, feeding results, single parameter changes and
// skill lists. The companion windows and the companion AI read what these
// arms keep.
//
// Threads: main thread. Failure: none; a message about a companion the
// player does not have (where it cannot create one) and an unknown
// parameter or skill change nothing.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/production.hpp>

#include <cstdint>

namespace kelvanor::client_core::events::companions {

// The message fed homunculi answer with, and the emotion it shows.
inline constexpr std::uint16_t kFeedFailedMessage = 591;
inline constexpr std::uint8_t kHungryEmotion = 4;

void on_homunculus_info(App& app, EventLoop& loop, ev::HomunculusInfoReceived& p);
void on_homunculus_state(App& app, EventLoop& loop, const ev::MercenaryStateChanged& p);
void on_homunculus_fed(App& app, EventLoop& loop, const ev::MercenaryFed& p);
void on_mercenary_info(App& app, EventLoop& loop, ev::MercenaryInfoReceived& p);
void on_mercenary_parameter(App& app, EventLoop& loop, const ev::MercenaryParameterChanged& p);
void on_homunculus_parameter(App& app, EventLoop& loop, const ev::HomunculusParameterChanged& p);
void on_homunculus_skills(App& app, EventLoop& loop, const ev::HomunculusSkillsReceived& p);
void on_homunculus_skill_updated(App& app, EventLoop& loop, const ev::HomunculusSkillUpdated& p);
void on_mercenary_skills(App& app, EventLoop& loop, const ev::MercenarySkillsReceived& p);
void on_mercenary_skill_updated(App& app, EventLoop& loop, const ev::MercenarySkillUpdated& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::HomunculusInfoReceived, on_homunculus_info>(),
    arm<ev::MercenaryStateChanged, on_homunculus_state>(),
    arm<ev::MercenaryFed, on_homunculus_fed>(),
    arm<ev::MercenaryInfoReceived, on_mercenary_info>(),
    arm<ev::MercenaryParameterChanged, on_mercenary_parameter>(),
    arm<ev::HomunculusParameterChanged, on_homunculus_parameter>(),
    arm<ev::HomunculusSkillsReceived, on_homunculus_skills>(),
    arm<ev::HomunculusSkillUpdated, on_homunculus_skill_updated>(),
    arm<ev::MercenarySkillsReceived, on_mercenary_skills>(),
    arm<ev::MercenarySkillUpdated, on_mercenary_skill_updated>(),
};

}  // namespace kelvanor::client_core::events::companions
