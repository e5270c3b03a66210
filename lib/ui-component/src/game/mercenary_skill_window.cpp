#include <kelvanor/game/companion.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>

#include "game/companion_skill_list.hpp"
#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 19> kMercenarySkillWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_use.bmp",
    "data/texture/유저인터페이스/btn_use_a.bmp",
    "data/texture/유저인터페이스/btn_use_b.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close_a.bmp",
    "data/texture/유저인터페이스/basic_interface/btn_close_b.bmp",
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

std::span<const std::string_view> MercenarySkillWindow::grf_texture_paths() {
  return kMercenarySkillWindowPaths;
}

void MercenarySkillWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, companion_skill_list::use_faces()[0], use_button_size);
  read_size(lookup, companion_skill_list::close_faces()[0], close_button_size);
  container.set_texture_sizes(lookup);
}

std::vector<events::GameEvent> MercenarySkillWindow::build(ui_core::UiFrame& frame,
                                                           const WindowData& data) {
  if (!open || data.mercenary == nullptr) return {};
  const companion_skill_list::Layout layout{
      kId, kCloseBox, kUseButton, kCloseButton, kFirstRow, 0, "Mercenary Soldier Skill List", 1};
  return companion_skill_list::build(
      frame, data, layout,
      {container, selected, open, use_button_size, close_button_size, {}, has_textures},
      data.mercenary->skills, std::nullopt);
}

}  // namespace kelvanor::ui_component::game
