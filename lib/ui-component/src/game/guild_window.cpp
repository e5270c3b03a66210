#include <kelvanor/ui_component/game/guild_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 31> kGuildWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/basic_interface/grp_online.bmp",
    "data/texture/유저인터페이스/btn_edit.bmp",
    "data/texture/유저인터페이스/btn_edit_a.bmp",
    "data/texture/유저인터페이스/btn_edit_b.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_apply.bmp",
    "data/texture/유저인터페이스/btn_apply_a.bmp",
    "data/texture/유저인터페이스/btn_apply_b.bmp",
    "data/texture/유저인터페이스/btn_reset.bmp",
    "data/texture/유저인터페이스/btn_reset_a.bmp",
    "data/texture/유저인터페이스/btn_reset_b.bmp",
    "data/texture/유저인터페이스/basic_interface/skill_up_a.bmp",
    "data/texture/유저인터페이스/basic_interface/skill_up_b.bmp",
    "data/texture/유저인터페이스/basic_interface/skill_up_c.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_a.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_b.bmp",
    "data/texture/유저인터페이스/basic_interface/txtbox_btn_c.bmp",
};

}  // namespace

std::span<const std::string_view> GuildWindow::grf_texture_paths() { return kGuildWindowPaths; }

std::vector<events::GameEvent> GuildWindow::build(ui_core::UiFrame& frame,
                                                  const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
