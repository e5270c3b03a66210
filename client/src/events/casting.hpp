// A unit starting or stopping a cast (cast bar, casting circles, the cast
// sound and the lock-on or ground mark), why a skill or action of the local
// player failed, and the skill delays.
//
// Threads: main thread. Failure: an unknown unit changes nothing of its
// own; a message number the table lacks shows no line.
#pragma once

#include "events/dispatch.hpp"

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

void on_cast_started(App& app, EventLoop& loop, GameEvent& event);
void on_cast_canceled(App& app, EventLoop& loop, GameEvent& event);
void on_skill_failed(App& app, EventLoop& loop, GameEvent& event);
void on_action_failed(App& app, EventLoop& loop, GameEvent& event);
void on_skill_delay(App& app, EventLoop& loop, GameEvent& event);
void on_global_delay(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {69, on_cast_started},  {70, on_cast_canceled}, {71, on_skill_failed},
    {72, on_action_failed}, {73, on_skill_delay},   {74, on_global_delay},
};

}  // namespace kelvanor::client_core::events::casting
