#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 15> kCartWindowOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> CartWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kCartWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

std::vector<events::GameEvent> CartWindow::build(ui_core::UiFrame& frame,
                                                 const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
