#include <kelvanor/ui_component/game/read_mail_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 9> kReadMailWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/maillist3_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/close2.bmp",
    "data/texture/유저인터페이스/basic_interface/close2_a.bmp",
    "data/texture/유저인터페이스/basic_interface/return.bmp",
    "data/texture/유저인터페이스/basic_interface/return_a.bmp",
    "data/texture/유저인터페이스/basic_interface/remail.bmp",
    "data/texture/유저인터페이스/basic_interface/remail_a.bmp",
    "data/texture/유저인터페이스/basic_interface/del.bmp",
    "data/texture/유저인터페이스/basic_interface/del_a.bmp",
};

}  // namespace

std::span<const std::string_view> ReadMailWindow::grf_texture_paths() {
  return kReadMailWindowPaths;
}

std::vector<events::GameEvent> ReadMailWindow::build(ui_core::UiFrame& frame,
                                                     const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
