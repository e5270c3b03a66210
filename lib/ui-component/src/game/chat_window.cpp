#include <kelvanor/ui_component/game/chat_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 7> kChatWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/dialog_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/dialscr_up.bmp",
    "data/texture/유저인터페이스/basic_interface/dialscr_down.bmp",
    "data/texture/유저인터페이스/basic_interface/dialog_btn0.bmp",
    "data/texture/유저인터페이스/basic_interface/dialog_btn1.bmp",
    "data/texture/유저인터페이스/basic_interface/dialog_btn2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
};

}  // namespace

std::span<const std::string_view> ChatWindow::grf_texture_paths() { return kChatWindowPaths; }

std::vector<events::GameEvent> ChatWindow::build(ui_core::UiFrame& frame,
                                                 const WindowData& /*data*/) {
  if (!(get_size_index() != 0)) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
