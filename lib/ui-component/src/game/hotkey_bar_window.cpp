#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 4> kHotkeyBarWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/shortitem_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/item/고양이발머리핀.bmp",
};

}  // namespace

std::span<const std::string_view> HotkeyBarWindow::grf_texture_paths() {
  return kHotkeyBarWindowPaths;
}

}  // namespace kelvanor::ui_component::game
