// The intents that change settings the player keeps locally (the chat
// shortcuts, the sound and the graphics options) and the account
// configuration flags sent to the server.
//
// Threads: main thread. Failure: none; a settings file that cannot be
// written is logged by the save.
#pragma once

#include "events/dispatch.hpp"

namespace kelvanor::client_core::events::config {

// The shortcut list's commands replace the settings' (no file write).
void on_set_shortcut_commands(App& app, EventLoop& loop, GameEvent& event);
// Stores the sound options, applies them to the sound output, and saves
// when asked.
void on_apply_sound_settings(App& app, EventLoop& loop, GameEvent& event);
void on_apply_graphics_settings(App& app, EventLoop& loop, GameEvent& event);

inline constexpr ArmEntry kIntentRows[] = {
    {254, on_set_shortcut_commands},
    {257, on_apply_sound_settings},
    {261, on_apply_graphics_settings},
};

}  // namespace kelvanor::client_core::events::config
