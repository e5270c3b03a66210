#include <kelvanor/ui_component/game/book_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 11> kBookWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_back.bmp",
    "data/texture/유저인터페이스/btn_back_a.bmp",
    "data/texture/유저인터페이스/btn_back_b.bmp",
    "data/texture/유저인터페이스/btn_next.bmp",
    "data/texture/유저인터페이스/btn_next_a.bmp",
    "data/texture/유저인터페이스/btn_next_b.bmp",
};

}  // namespace

std::span<const std::string_view> BookWindow::grf_texture_paths() { return kBookWindowPaths; }

std::vector<events::GameEvent> BookWindow::build(ui_core::UiFrame& frame,
                                                 const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
