#include <kelvanor/ui_component/game/basic_info_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 28> kBasicInfoWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/basewin_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/basewin_mini.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_left.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_right.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_right.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_option_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_option_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_status_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_status_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_equip_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_equip_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_items_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_items_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_map_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_map_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_skill_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_skill_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_friend_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_friend_on.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_dialog_off.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_dialog_on.bmp",
};

}  // namespace

std::span<const std::string_view> BasicInfoWindow::grf_texture_paths() {
  return kBasicInfoWindowPaths;
}

void BasicInfoWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/basewin_bg.bmp", bg_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/basewin_mini.bmp", mini_bg_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp", gauge_end_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/btn_equip_off.bmp", button_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/sys_mini_off.bmp", mini_size);
}

std::vector<events::GameEvent> BasicInfoWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
