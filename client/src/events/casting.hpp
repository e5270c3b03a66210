// A unit starting or stopping a cast (cast bar, casting circles, the cast
// sound and the lock-on or ground mark), why a skill or action of the local
// player failed, and the skill delays.
//
// Threads: main thread. Failure: an unknown unit changes nothing of its
// own; a message number the table lacks shows no line.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/world.hpp>

#include <kelvanor/models/enums/skill_enums.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::client_core::events::casting {

// The side of the square a ground cast of `skill` marks, in cells.
[[nodiscard]] std::uint16_t cast_area_side(models::enums::SkillEnum skill);

// The message that explains a failed skill: by the cause, and for cause 0
// by the skill (and, for the basic skill, the level it needs); none for a
// cause without one.
[[nodiscard]] std::optional<std::uint16_t> skill_failure_message(
    std::uint8_t cause, std::optional<models::enums::SkillEnum> skill, std::uint32_t number);

void on_cast_started(App& app, EventLoop& loop, const ev::SkillCastStarted& p);
void on_cast_canceled(App& app, EventLoop& loop, const ev::SkillCastCanceled& p);
void on_skill_failed(App& app, EventLoop& loop, const ev::SkillUseFailed& p);
void on_action_failed(App& app, EventLoop& loop, const ev::ActionFailed& p);
void on_skill_delay(App& app, EventLoop& loop, const ev::SkillDelayStarted& p);
void on_global_delay(App& app, EventLoop& loop, const ev::GlobalDelayStarted& p);

inline constexpr ArmEntry kArms[] = {
    arm<ev::SkillCastStarted, on_cast_started>(), arm<ev::SkillCastCanceled, on_cast_canceled>(),
    arm<ev::SkillUseFailed, on_skill_failed>(),   arm<ev::ActionFailed, on_action_failed>(),
    arm<ev::SkillDelayStarted, on_skill_delay>(), arm<ev::GlobalDelayStarted, on_global_delay>(),
};

}  // namespace kelvanor::client_core::events::casting
