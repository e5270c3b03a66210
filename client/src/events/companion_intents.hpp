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

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/events/production.hpp>

namespace kelvanor::client_core::events::companion_intents {

void on_use_companion_skill(App& app, EventLoop& loop, const ev::UseCompanionSkill& p);
void on_move_companion(App& app, EventLoop& loop, const ev::MoveCompanion& p);
void on_companion_attack(App& app, EventLoop& loop, const ev::CompanionAttack& p);
void on_companion_return(App& app, EventLoop& loop, const ev::CompanionReturnToOwner& p);
// Command 2 (delete) also forgets the homunculus and closes its windows.
void on_homunculus_command(App& app, EventLoop& loop, const ev::HomunculusCommand& p);
// Asks "Delete {} permanently?"; yes deletes.
void on_ask_delete_homunculus(App& app, EventLoop& loop);
// Calls the homunculus unless the calling skill cools down.
void on_call_homunculus(App& app, EventLoop& loop);
// Command 2 (dismiss) also forgets the mercenary and closes its windows.
void on_mercenary_command(App& app, EventLoop& loop, const ev::MercenaryCommand& p);
void on_rename_homunculus(App& app, EventLoop& loop, const ev::RenameHomunculus& p);
void on_toggle_homunculus(App& app, EventLoop& loop);
void on_toggle_mercenary(App& app, EventLoop& loop);
void on_toggle_mercenary_skills(App& app, EventLoop& loop);
void on_toggle_homunculus_skills(App& app, EventLoop& loop);
void on_companion_standby(App& app, EventLoop& loop, const ev::CompanionStandby& p);
// A patrolling companion is stopped; otherwise the next chosen cell
// becomes its patrol destination (asked twice, the choice is dropped).
void on_toggle_companion_patrol(App& app, EventLoop& loop, const ev::ToggleCompanionPatrol& p);
void on_toggle_companion_ai_config(App& app, EventLoop& loop);
void on_save_companion_ai_config(App& app, EventLoop& loop);
void on_reload_companion_ai_config(App& app, EventLoop& loop);
void on_reset_companion_ai_config(App& app, EventLoop& loop);
void on_try_capture(App& app, EventLoop& loop, const ev::TryCapture& p);
// Command 0 opens the pet window, 2 makes the pet perform, 3 (back into
// the egg) clears the damaged mark of the egg chosen to hatch.
void on_pet_command(App& app, EventLoop& loop, const ev::PetCommand& p);
void on_rename_pet(App& app, EventLoop& loop, const ev::RenamePet& p);
// The egg becomes the pending one and is marked damaged meanwhile.
void on_select_pet_egg(App& app, EventLoop& loop, const ev::SelectPetEgg& p);
void on_pet_perform(App& app, EventLoop& loop, const ev::PetPerform& p);
// Asks before feeding; yes feeds.
void on_ask_feed_pet(App& app, EventLoop& loop);
void on_toggle_pet(App& app, EventLoop& loop);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::UseCompanionSkill, on_use_companion_skill>(),
    arm<ev::MoveCompanion, on_move_companion>(),
    arm<ev::CompanionAttack, on_companion_attack>(),
    arm<ev::CompanionReturnToOwner, on_companion_return>(),
    arm<ev::HomunculusCommand, on_homunculus_command>(),
    arm<ev::GameEventKind::AskDeleteHomunculus, on_ask_delete_homunculus>(),
    arm<ev::GameEventKind::CallHomunculus, on_call_homunculus>(),
    arm<ev::MercenaryCommand, on_mercenary_command>(),
    arm<ev::RenameHomunculus, on_rename_homunculus>(),
    arm<ev::GameEventKind::ToggleHomunculus, on_toggle_homunculus>(),
    arm<ev::GameEventKind::ToggleMercenary, on_toggle_mercenary>(),
    arm<ev::GameEventKind::ToggleMercenarySkills, on_toggle_mercenary_skills>(),
    arm<ev::GameEventKind::ToggleHomunculusSkills, on_toggle_homunculus_skills>(),
    arm<ev::CompanionStandby, on_companion_standby>(),
    arm<ev::ToggleCompanionPatrol, on_toggle_companion_patrol>(),
    arm<ev::GameEventKind::ToggleCompanionAiConfig, on_toggle_companion_ai_config>(),
    arm<ev::GameEventKind::SaveCompanionAiConfig, on_save_companion_ai_config>(),
    arm<ev::GameEventKind::ReloadCompanionAiConfig, on_reload_companion_ai_config>(),
    arm<ev::GameEventKind::ResetCompanionAiConfig, on_reset_companion_ai_config>(),
    arm<ev::TryCapture, on_try_capture>(),
    arm<ev::PetCommand, on_pet_command>(),
    arm<ev::RenamePet, on_rename_pet>(),
    arm<ev::SelectPetEgg, on_select_pet_egg>(),
    arm<ev::PetPerform, on_pet_perform>(),
    arm<ev::GameEventKind::AskFeedPet, on_ask_feed_pet>(),
    arm<ev::GameEventKind::TogglePet, on_toggle_pet>(),
};

}  // namespace kelvanor::client_core::events::companion_intents
