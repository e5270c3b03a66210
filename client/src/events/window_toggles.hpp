// The intents that open and close windows: the same toggles as the key
// actions (one implementation each), the system menu and the key-binding
// window.
//
// Threads: main thread. Failure: none.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>

namespace kelvanor::client_core::events::window_toggles {

// Runs the key action of the same toggle.
void on_toggle_by_key_action(App& app, EventLoop& loop, GameEvent& event);
void on_toggle_system_menu(App& app, EventLoop& loop);
// Loads the bindings into a closed key-binding window, then opens or
// closes it.
void on_toggle_hotkey_config(App& app, EventLoop& loop);

inline constexpr ArmEntry kIntentRows[] = {
    {218, on_toggle_by_key_action},
    {249, on_toggle_by_key_action},
    {250, on_toggle_by_key_action},
    {251, on_toggle_by_key_action},
    {252, on_toggle_by_key_action},
    {253, on_toggle_by_key_action},
    {255, on_toggle_by_key_action},
    {256, on_toggle_by_key_action},
    {258, on_toggle_by_key_action},
    arm<ev::GameEventKind::ToggleSystemMenu, on_toggle_system_menu>(),
    arm<ev::GameEventKind::ToggleHotkeyConfig, on_toggle_hotkey_config>(),
    {280, on_toggle_by_key_action},
    {296, on_toggle_by_key_action},
};

}  // namespace kelvanor::client_core::events::window_toggles
