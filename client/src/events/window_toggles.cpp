#include "events/window_toggles.hpp"

#include <kelvanor/game/event_kind.hpp>
#include <kelvanor/game/keybinding.hpp>

#include <optional>

namespace kelvanor::client_core::events::window_toggles {

namespace {

using game::event::GameEventKind;
using game::keybinding::HotkeyAction;

std::optional<HotkeyAction> key_action_of(GameEventKind kind) {
  switch (kind) {
    case GameEventKind::ToggleStatus:
      return HotkeyAction::ToggleStatus;
    case GameEventKind::ToggleInventory:
      return HotkeyAction::ToggleInventory;
    case GameEventKind::ToggleEquipment:
      return HotkeyAction::ToggleEquipment;
    case GameEventKind::ToggleSkillTree:
      return HotkeyAction::ToggleSkillTree;
    case GameEventKind::ToggleEmotion:
      return HotkeyAction::ToggleEmotion;
    case GameEventKind::ToggleShortcutList:
      return HotkeyAction::ToggleShortcutList;
    case GameEventKind::CycleMinimap:
      return HotkeyAction::CycleMinimap;
    case GameEventKind::ToggleSoundOptions:
      return HotkeyAction::ToggleSoundOptions;
    case GameEventKind::ToggleGraphicOptions:
      return HotkeyAction::ToggleGraphicOptions;
    case GameEventKind::ToggleParty:
      return HotkeyAction::ToggleParty;
    case GameEventKind::ToggleFriends:
      return HotkeyAction::ToggleFriends;
    default:
      return std::nullopt;
  }
}

}  // namespace

void on_toggle_by_key_action(App& app, EventLoop& /*loop*/, GameEvent& event) {
  if (const auto action = key_action_of(event.kind())) app.dispatch_action(*action);
}

void on_toggle_system_menu(App& app, EventLoop& /*loop*/) {
  auto& open = app.world.windows.system_menu.visible;
  open = !open;
}

void on_toggle_hotkey_config(App& app, EventLoop& /*loop*/) {
  auto& window = app.world.windows.hotkey_config;
  if (!window.open) {
    window.set_bindings(app.screens.config.keybindings, app.screens.config.emotion_keys);
  }
  window.toggle();
}

}  // namespace kelvanor::client_core::events::window_toggles
