#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/helper/scrollbar.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>
#include <vector>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::string_view kTab = "data/texture/유저인터페이스/basic_interface/tab_itm_01.bmp";

constexpr std::array<std::string_view, 13> kOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    kTab,
    "data/texture/유저인터페이스/basic_interface/tab_itm_02.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_itm_03.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_mini_on.bmp",
    "data/texture/유저인터페이스/btn_resize.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
};

}  // namespace

std::span<const std::string_view> InventoryWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths = [] {
    auto out = joined_paths(kOwnPaths, helper::scrollbar::grf_texture_paths());
    const auto prompt = InputDialog::grf_texture_paths();
    out.insert(out.end(), prompt.begin(), prompt.end());
    return out;
  }();
  return paths;
}

void InventoryWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  if (const auto size = lookup(std::string(kTab))) {
    tab_size = {static_cast<float>(size->width), static_cast<float>(size->height)};
  }
}

ui_core::Vec2 InventoryWindow::window_size() const {
  const float tabs = tab_size.x > 0.0F ? tab_size.x + 12.0F : 32.0F;
  return {tabs + static_cast<float>(columns) * 32.0F + 25.0F,
          static_cast<float>(rows) * 32.0F + 44.0F};
}

std::vector<events::GameEvent> InventoryWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& /*data*/) {
  if (!open) return {};
  const auto size = window_size();
  (void)frame.window_at(kId, size.x, size.y, kTitleBarHeight, 0.0F, 100.0F);
  return {};
}

}  // namespace kelvanor::ui_component::game
