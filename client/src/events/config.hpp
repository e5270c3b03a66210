// The intents that change settings the player keeps locally (the chat
// shortcuts, the sound and the graphics options) and the account
// configuration flags sent to the server.
//
// Threads: main thread. Failure: none; a settings file that cannot be
// written is logged by the save.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/events/items.hpp>

namespace kelvanor::client_core::events::config {

// The shortcut list's commands replace the settings' (no file write).
void on_set_shortcut_commands(App& app, EventLoop& loop, ev::SetShortcutCommands& p);
// Stores the sound options, applies them to the sound output, and saves
// when asked.
void on_apply_sound_settings(App& app, EventLoop& loop, const ev::ApplySoundSettings& p);
void on_apply_graphics_settings(App& app, EventLoop& loop, const ev::ApplyGraphicsSettings& p);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::SetShortcutCommands, on_set_shortcut_commands>(),
    arm<ev::ApplySoundSettings, on_apply_sound_settings>(),
    arm<ev::ApplyGraphicsSettings, on_apply_graphics_settings>(),
};

}  // namespace kelvanor::client_core::events::config
