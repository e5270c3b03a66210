// The quest log and the quest marks over NPCs, marriage and adoption (the
// proposals the player answers, their results and the spouse's name), cut-in
// pictures, the compass marks of the minimap, and the sounds the server asks
// the client to play.
//
// Threads: main thread. Failure: none; a slot, quest or proposal the client
// does not know changes nothing. Server-named files (sounds, pictures) are
// passed on as received: whoever opens them keeps them inside their folders.
#pragma once

#include "events/dispatch.hpp"

#include <cstdint>

namespace kelvanor::client_core::events::quest_family {

// The marker type that removes a quest mark.
inline constexpr std::int16_t kNoQuestMarker = 9999;
// The cut-in slot that empties all three.
inline constexpr std::uint8_t kAllCutins = 255;

void on_sound_requested(App& app, EventLoop& loop, GameEvent& event);
void on_compass(App& app, EventLoop& loop, GameEvent& event);
void on_quest_list(App& app, EventLoop& loop, GameEvent& event);
void on_quest_missions(App& app, EventLoop& loop, GameEvent& event);
void on_quest_added(App& app, EventLoop& loop, GameEvent& event);
void on_quest_removed(App& app, EventLoop& loop, GameEvent& event);
void on_quest_hunt(App& app, EventLoop& loop, GameEvent& event);
void on_quest_active(App& app, EventLoop& loop, GameEvent& event);
void on_quest_mark(App& app, EventLoop& loop, GameEvent& event);
void on_couple_name(App& app, EventLoop& loop, GameEvent& event);
void on_congratulated(App& app, EventLoop& loop, GameEvent& event);
void on_marriage_proposed(App& app, EventLoop& loop, GameEvent& event);
void on_marriage_started(App& app, EventLoop& loop, GameEvent& event);
void on_propose_marriage(App& app, EventLoop& loop, GameEvent& event);
void on_marriage_answer(App& app, EventLoop& loop, GameEvent& event);
void on_divorced(App& app, EventLoop& loop, GameEvent& event);
void on_illustration(App& app, EventLoop& loop, GameEvent& event);
void on_adoption_requested(App& app, EventLoop& loop, GameEvent& event);
void on_adoption_message(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kArms[] = {
    {262, on_sound_requested},  {349, on_compass},          {423, on_quest_list},
    {424, on_quest_missions},   {425, on_quest_added},      {426, on_quest_removed},
    {427, on_quest_hunt},       {428, on_quest_active},     {429, on_quest_mark},
    {433, on_couple_name},      {434, on_congratulated},    {435, on_marriage_proposed},
    {436, on_marriage_started}, {437, on_propose_marriage}, {438, on_marriage_answer},
    {439, on_divorced},         {440, on_illustration},     {441, on_adoption_requested},
    {442, on_adoption_message},
};

}  // namespace kelvanor::client_core::events::quest_family
