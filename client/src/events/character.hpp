// The intents of the character select and character creation screens:
// choosing a character, opening, sending and leaving character creation,
// and the three steps of a character's deletion. Every request starts the
// wait for its answer; leaving character creation ends the creation's.
//
// Threads: main thread. Failure: none; a slot without a character clears the
// selection and the choice still goes out (the server judges it).
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/events/session.hpp>

#include <cstdint>

namespace kelvanor::client_core::events::character {

// From this packet version on, a new character is made without stats.
inline constexpr std::uint32_t kCreationWithoutStats = 20120307;

void on_select_character(App& app, EventLoop& loop, const ev::SelectCharacter& p);
void on_open_char_create(App& app, EventLoop& loop, const ev::OpenCharCreate& p);
void on_create_character(App& app, EventLoop& loop, const ev::CreateCharacter& p);
void on_cancel_char_create(App& app, EventLoop& loop);
void on_reserve_deletion(App& app, EventLoop& loop, const ev::ReserveCharacterDeletion& p);
void on_confirm_deletion(App& app, EventLoop& loop, const ev::ConfirmCharacterDeletion& p);
void on_cancel_deletion(App& app, EventLoop& loop, const ev::CancelCharacterDeletion& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::SelectCharacter, on_select_character>(),
    arm<ev::OpenCharCreate, on_open_char_create>(),
    arm<ev::CreateCharacter, on_create_character>(),
    arm<ev::GameEventKind::CancelCharCreate, on_cancel_char_create>(),
    arm<ev::ReserveCharacterDeletion, on_reserve_deletion>(),
    arm<ev::ConfirmCharacterDeletion, on_confirm_deletion>(),
    arm<ev::CancelCharacterDeletion, on_cancel_deletion>(),
};

}  // namespace kelvanor::client_core::events::character
