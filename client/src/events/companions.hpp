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

#include <cstdint>

namespace kelvanor::client_core::events::companions {

// The message fed homunculi answer with, and the emotion it shows.
inline constexpr std::uint16_t kFeedFailedMessage = 591;
inline constexpr std::uint8_t kHungryEmotion = 4;

void on_homunculus_info(App& app, EventLoop& loop, GameEvent& event);
void on_homunculus_state(App& app, EventLoop& loop, GameEvent& event);
void on_homunculus_fed(App& app, EventLoop& loop, GameEvent& event);
void on_mercenary_info(App& app, EventLoop& loop, GameEvent& event);
void on_mercenary_parameter(App& app, EventLoop& loop, GameEvent& event);
void on_homunculus_parameter(App& app, EventLoop& loop, GameEvent& event);
void on_homunculus_skills(App& app, EventLoop& loop, GameEvent& event);
void on_homunculus_skill_updated(App& app, EventLoop& loop, GameEvent& event);
void on_mercenary_skills(App& app, EventLoop& loop, GameEvent& event);
void on_mercenary_skill_updated(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {381, on_homunculus_info},     {382, on_homunculus_state},
    {383, on_homunculus_fed},      {384, on_mercenary_info},
    {385, on_mercenary_parameter}, {386, on_homunculus_parameter},
    {387, on_homunculus_skills},   {388, on_homunculus_skill_updated},
    {389, on_mercenary_skills},    {390, on_mercenary_skill_updated},
};

}  // namespace kelvanor::client_core::events::companions
