#include <kelvanor/ui_component/game/graphic_options_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 10> kGraphicOptionsWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/checkbox_0.bmp",
    "data/texture/유저인터페이스/checkbox_1.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_a.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_b.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_c.bmp",
};

}  // namespace

std::span<const std::string_view> GraphicOptionsWindow::grf_texture_paths() {
  return kGraphicOptionsWindowPaths;
}

std::vector<events::GameEvent> GraphicOptionsWindow::build(ui_core::UiFrame& frame,
                                                           const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
