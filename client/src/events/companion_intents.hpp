// The intents of the homunculus and mercenary windows and menus, the
// companion AI settings window and the pet window and menu: the companion
// and pet requests, the owner commands handed to the companions' AI, the
// companion skill aimed or used, the settings file, and the questions asked
// before deleting the homunculus or feeding the pet.
//
// Threads: main thread. Failure: none loud; a companion that is not there
// takes no command (logged), and a settings file that cannot be written is
// a warning that keeps the settings in memory.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::companion_intents {

void on_use_companion_skill(App& app, EventLoop& loop, GameEvent& event);
void on_move_companion(App& app, EventLoop& loop, GameEvent& event);
void on_companion_attack(App& app, EventLoop& loop, GameEvent& event);
void on_companion_return(App& app, EventLoop& loop, GameEvent& event);
// Command 2 (delete) also forgets the homunculus and closes its windows.
void on_homunculus_command(App& app, EventLoop& loop, GameEvent& event);
// Asks "Delete {} permanently?"; yes deletes.
void on_ask_delete_homunculus(App& app, EventLoop& loop, GameEvent& event);
// Calls the homunculus unless the calling skill cools down.
void on_call_homunculus(App& app, EventLoop& loop, GameEvent& event);
// Command 2 (dismiss) also forgets the mercenary and closes its windows.
void on_mercenary_command(App& app, EventLoop& loop, GameEvent& event);
void on_rename_homunculus(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_homunculus(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_mercenary(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_mercenary_skills(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_homunculus_skills(App& app, EventLoop& loop, GameEvent& event);
void on_companion_standby(App& app, EventLoop& loop, GameEvent& event);
// A patrolling companion is stopped; otherwise the next chosen cell
// becomes its patrol destination (asked twice, the choice is dropped).
void on_toggle_companion_patrol(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_companion_ai_config(App& app, EventLoop& loop, GameEvent& event);
void on_save_companion_ai_config(App& app, EventLoop& loop, GameEvent& event);
void on_reload_companion_ai_config(App& app, EventLoop& loop, GameEvent& event);
void on_reset_companion_ai_config(App& app, EventLoop& loop, GameEvent& event);
void on_try_capture(App& app, EventLoop& loop, GameEvent& event);
// Command 0 opens the pet window, 2 makes the pet perform, 3 (back into
// the egg) clears the damaged mark of the egg chosen to hatch.
void on_pet_command(App& app, EventLoop& loop, GameEvent& event);
void on_rename_pet(App& app, EventLoop& loop, GameEvent& event);
// The egg becomes the pending one and is marked damaged meanwhile.
void on_select_pet_egg(App& app, EventLoop& loop, GameEvent& event);
void on_pet_perform(App& app, EventLoop& loop, GameEvent& event);
// Asks before feeding; yes feeds.
void on_ask_feed_pet(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_pet(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {222, on_use_companion_skill},
    {391, on_move_companion},
    {392, on_companion_attack},
    {393, on_companion_return},
    {394, on_homunculus_command},
    {395, on_ask_delete_homunculus},
    {396, on_call_homunculus},
    {397, on_mercenary_command},
    {398, on_rename_homunculus},
    {399, on_toggle_homunculus},
    {400, on_toggle_mercenary},
    {401, on_toggle_mercenary_skills},
    {402, on_toggle_homunculus_skills},
    {403, on_companion_standby},
    {404, on_toggle_companion_patrol},
    {405, on_toggle_companion_ai_config},
    {406, on_save_companion_ai_config},
    {407, on_reload_companion_ai_config},
    {408, on_reset_companion_ai_config},
    {416, on_try_capture},
    {417, on_pet_command},
    {418, on_rename_pet},
    {419, on_select_pet_egg},
    {420, on_pet_perform},
    {421, on_ask_feed_pet},
    {422, on_toggle_pet},
};

}  // namespace kelvanor::client_core::events::companion_intents
