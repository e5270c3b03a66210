#include <kelvanor/ui_component/game/my_shop_window.hpp>

#include "game/window_place.hpp"

#include <algorithm>
#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 12> kMyShopWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> MyShopWindow::grf_texture_paths() { return kMyShopWindowPaths; }

ui_core::Vec2 MyShopWindow::window_size() const {
  return {300.0F, 22.0F * static_cast<float>(std::clamp<std::size_t>(rows, 1, 8)) + 57.0F};
}

std::vector<events::GameEvent> MyShopWindow::build(ui_core::UiFrame& frame,
                                                   const WindowData& /*data*/) {
  if (!open_) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
