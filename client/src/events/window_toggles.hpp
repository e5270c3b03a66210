// The intents that open and close windows: the same toggles as the key
// actions (one implementation each), the system menu and the key-binding
// window.
//
// Threads: main thread. Failure: none.
#pragma once

#include "events/dispatch.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/keybinding.hpp>
#include <kelvanor/models/enums/key_action.hpp>

namespace kelvanor::client_core::events::window_toggles {

// Runs the key action of the same toggle.
template <game::keybinding::HotkeyAction::Member Action>
void on_key_action(App& app, EventLoop& /*loop*/) {
  app.dispatch_action(Action);
}
void on_toggle_system_menu(App& app, EventLoop& loop);
// Loads the bindings into a closed key-binding window, then opens or
// closes it.
void on_toggle_hotkey_config(App& app, EventLoop& loop);

inline constexpr ArmEntry kIntentRows[] = {
    arm<ev::GameEventKind::ToggleStatus,
        on_key_action<game::keybinding::HotkeyAction::ToggleStatus>>(),
    arm<ev::GameEventKind::ToggleInventory,
        on_key_action<game::keybinding::HotkeyAction::ToggleInventory>>(),
    arm<ev::GameEventKind::ToggleEquipment,
        on_key_action<game::keybinding::HotkeyAction::ToggleEquipment>>(),
    arm<ev::GameEventKind::ToggleSkillTree,
        on_key_action<game::keybinding::HotkeyAction::ToggleSkillTree>>(),
    arm<ev::GameEventKind::ToggleEmotion,
        on_key_action<game::keybinding::HotkeyAction::ToggleEmotion>>(),
    arm<ev::GameEventKind::ToggleShortcutList,
        on_key_action<game::keybinding::HotkeyAction::ToggleShortcutList>>(),
    arm<ev::GameEventKind::CycleMinimap,
        on_key_action<game::keybinding::HotkeyAction::CycleMinimap>>(),
    arm<ev::GameEventKind::ToggleSoundOptions,
        on_key_action<game::keybinding::HotkeyAction::ToggleSoundOptions>>(),
    arm<ev::GameEventKind::ToggleGraphicOptions,
        on_key_action<game::keybinding::HotkeyAction::ToggleGraphicOptions>>(),
    arm<ev::GameEventKind::ToggleSystemMenu, on_toggle_system_menu>(),
    arm<ev::GameEventKind::ToggleHotkeyConfig, on_toggle_hotkey_config>(),
    arm<ev::GameEventKind::ToggleParty,
        on_key_action<game::keybinding::HotkeyAction::ToggleParty>>(),
    arm<ev::GameEventKind::ToggleFriends,
        on_key_action<game::keybinding::HotkeyAction::ToggleFriends>>(),
};

}  // namespace kelvanor::client_core::events::window_toggles
