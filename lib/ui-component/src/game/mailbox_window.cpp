#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 9> kMailboxWindowOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/maillist1_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/maillist2_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/envelop.bmp",
    "data/texture/유저인터페이스/basic_interface/close2.bmp",
    "data/texture/유저인터페이스/basic_interface/close2_a.bmp",
    "data/texture/유저인터페이스/basic_interface/send.bmp",
    "data/texture/유저인터페이스/basic_interface/send_a.bmp",
    "data/texture/유저인터페이스/basic_interface/cancel2.bmp",
    "data/texture/유저인터페이스/basic_interface/cancel2_a.bmp",
};

}  // namespace

std::span<const std::string_view> MailboxWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kMailboxWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

std::vector<events::GameEvent> MailboxWindow::build(ui_core::UiFrame& frame,
                                                    const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
