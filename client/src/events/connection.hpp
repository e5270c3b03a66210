// The intents of the session in game: back to character select, back to the
// save point, standing up where the character fell, the map-missing
// recovery line, and quitting.
//
// Threads: main thread. Failure: none.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>

#include <string_view>

namespace kelvanor::client_core::events::connection {

// The speaker of the recovery line when no character is selected.
inline constexpr std::string_view kUnknownSpeaker = "Unknown";

// Closes the system (escape) menu, in its death mode too.
void close_system_menu(App& app);

void on_return_to_character_select(App& app, EventLoop& loop);
void on_return_to_save_point(App& app, EventLoop& loop);
void on_resurrect_here(App& app, EventLoop& loop);
void on_send_recovery_command(App& app, EventLoop& loop);
void on_request_quit(App& app, EventLoop& loop);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::GameEventKind::ReturnToCharacterSelect, on_return_to_character_select>(),
    arm<ev::GameEventKind::ReturnToSavePoint, on_return_to_save_point>(),
    arm<ev::GameEventKind::ResurrectHere, on_resurrect_here>(),
    arm<ev::GameEventKind::SendRecoveryCommand, on_send_recovery_command>(),
    arm<ev::GameEventKind::RequestQuit, on_request_quit>(),
};

}  // namespace kelvanor::client_core::events::connection
