#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 16> kOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/btn_resize.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close_a.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close_b.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_01.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_02.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_03.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> StorageWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

void StorageWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/tab_itm_01.bmp", tab_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/btn_close.bmp", close_size);
}

std::vector<events::GameEvent> StorageWindow::build(ui_core::UiFrame& frame,
                                                    const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
