#include <kelvanor/ui_component/game/status_icon_bar_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

std::span<const std::string_view> StatusIconBarWindow::grf_texture_paths() { return {}; }

}  // namespace kelvanor::ui_component::game
