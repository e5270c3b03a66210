#include <kelvanor/ui_component/game/equipment_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::string_view kBackground =
    "data/texture/유저인터페이스/basic_interface/equipwin_bg.bmp";

constexpr std::array<std::string_view, 10> kPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    kBackground,
    "data/texture/유저인터페이스/basic_interface/item_invert.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_on.bmp",
};

}  // namespace

std::span<const std::string_view> EquipmentWindow::grf_texture_paths() { return kPaths; }

void EquipmentWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (const auto size = lookup(std::string(kBackground))) {
    bg_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

ui_core::Vec2 EquipmentWindow::window_size() const {
  return {280.0F, bg_size.y > 0.0F ? bg_size.y + kTitleBarHeight : 147.0F};
}

std::vector<events::GameEvent> EquipmentWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
