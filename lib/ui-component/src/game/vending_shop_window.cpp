#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 15> kVendingShopWindowOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/btn_buy.bmp",
    "data/texture/유저인터페이스/btn_buy_a.bmp",
    "data/texture/유저인터페이스/btn_buy_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/btn_resize.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> VendingShopWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kVendingShopWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

std::vector<events::GameEvent> VendingShopWindow::build(ui_core::UiFrame& frame,
                                                        const WindowData& /*data*/) {
  if (!open_) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
