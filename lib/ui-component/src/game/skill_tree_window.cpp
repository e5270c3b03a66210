#include <kelvanor/ui_component/game/skill_tree_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 30> kSkillTreeWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_left.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_right.bmp",
    "data/texture/유저인터페이스/basic_interface/skill_up_a.bmp",
    "data/texture/유저인터페이스/basic_interface/skill_up_b.bmp",
    "data/texture/유저인터페이스/basic_interface/skill_up_c.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_close.bmp",
    "data/texture/유저인터페이스/btn_close_a.bmp",
    "data/texture/유저인터페이스/btn_close_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
};

}  // namespace

std::span<const std::string_view> SkillTreeWindow::grf_texture_paths() {
  return kSkillTreeWindowPaths;
}

void SkillTreeWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/btn_close.bmp", close_button_size);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/skill_up_a.bmp", skill_up_size);
}

std::vector<events::GameEvent> SkillTreeWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
