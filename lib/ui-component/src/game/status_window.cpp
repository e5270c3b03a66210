#include <kelvanor/ui_component/game/status_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 8> kStatusWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/statwin0_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_on.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_right.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_right_on.bmp",
};

}  // namespace

std::span<const std::string_view> StatusWindow::grf_texture_paths() { return kStatusWindowPaths; }

void StatusWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/statwin0_bg.bmp", bg_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp", titlebar_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp", close_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/arw_right.bmp", arrow_size);
}

std::vector<events::GameEvent> StatusWindow::build(ui_core::UiFrame& frame,
                                                   const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
