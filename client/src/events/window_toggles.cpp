#include "events/window_toggles.hpp"
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>

namespace kelvanor::client_core::events::window_toggles {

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
