#include <kelvanor/ui_component/game/vending_setup_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 19> kVendingSetupWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/basic_interface/seekparty/btn_clear_a.bmp",
    "data/texture/유저인터페이스/basic_interface/seekparty/btn_clear_b.bmp",
    "data/texture/유저인터페이스/basic_interface/seekparty/btn_clear_c.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> VendingSetupWindow::grf_texture_paths() {
  return kVendingSetupWindowPaths;
}

void VendingSetupWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/btn_ok.bmp", button_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/seekparty/btn_clear_a.bmp",
            clear_button_size);
}

std::vector<events::GameEvent> VendingSetupWindow::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  if (!open_) return {};
  const auto size = window_size();
  (void)frame.window_at(kId, size.x, size.y, kTitleBarHeight, 100.0F, 70.0F);
  return {};
}

std::vector<events::GameEvent> VendingSetupWindow::build_available(ui_core::UiFrame& frame,
                                                                   const WindowData& /*data*/) {
  if (!open_) return {};
  (void)frame.window_at(kAvailableId, 285.0F, 161.0F, kTitleBarHeight, 560.0F, 70.0F);
  return {};
}

}  // namespace kelvanor::ui_component::game
