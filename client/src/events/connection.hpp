// The intents of the session in game: back to character select, back to the
// save point, standing up where the character fell, the map-missing
// recovery line, and quitting.
//
// Threads: main thread. Failure: none.
#pragma once

#include "events/dispatch.hpp"

#include <string_view>

namespace kelvanor::client_core::events::connection {

// The speaker of the recovery line when no character is selected.
inline constexpr std::string_view kUnknownSpeaker = "Unknown";

// Closes the system (escape) menu, in its death mode too.
void close_system_menu(App& app);

void on_return_to_character_select(App& app, EventLoop& loop, GameEvent& event);
void on_return_to_save_point(App& app, EventLoop& loop, GameEvent& event);
void on_resurrect_here(App& app, EventLoop& loop, GameEvent& event);
void on_send_recovery_command(App& app, EventLoop& loop, GameEvent& event);
void on_request_quit(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {31, on_return_to_character_select}, {32, on_return_to_save_point}, {33, on_resurrect_here},
    {34, on_send_recovery_command},      {36, on_request_quit},
};

}  // namespace kelvanor::client_core::events::connection
