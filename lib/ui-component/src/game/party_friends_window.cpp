#include <kelvanor/ui_component/game/party_friends_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 16> kPartyFriendsWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/basic_interface/grp_online.bmp",
    "data/texture/유저인터페이스/basic_interface/grp_leader.bmp",
    "data/texture/유저인터페이스/radiobtn_on.bmp",
    "data/texture/유저인터페이스/radiobtn_off.bmp",
    "data/texture/유저인터페이스/basic_interface/mesbtn_02.bmp",
    "data/texture/유저인터페이스/basic_interface/mesbtn_04.bmp",
    "data/texture/유저인터페이스/basic_interface/mesbtn_05.bmp",
    "data/texture/유저인터페이스/basic_interface/mesbtn_08.bmp",
    "data/texture/유저인터페이스/basic_interface/mesbtn_09.bmp",
    "data/texture/유저인터페이스/basic_interface/mesbtn_010.bmp",
};

}  // namespace

std::span<const std::string_view> PartyFriendsWindow::grf_texture_paths() {
  return kPartyFriendsWindowPaths;
}

std::vector<events::GameEvent> PartyFriendsWindow::build(ui_core::UiFrame& frame,
                                                         const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
