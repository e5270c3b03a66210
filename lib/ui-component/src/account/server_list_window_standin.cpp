// The character-server list until its window lands: made and kept, never
// drawn.
#include <kelvanor/ui_component/account/server_list_window.hpp>

namespace kelvanor::ui_component::account {

ServerListWindow::ServerListWindow(std::optional<std::size_t> selection_,
                                   std::vector<::kelvanor::game::event::ServerInfo> entries_)
    : selection(selection_), entries(std::move(entries_)) {}

std::vector<::kelvanor::game::event::GameEvent> ServerListWindow::build(
    ui_core::UiFrame& /*frame*/) {
  return {};
}

}  // namespace kelvanor::ui_component::account
