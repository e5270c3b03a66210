#include <kelvanor/ui_component/game/mercenary_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 15> kMercenaryWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_fired.bmp",
    "data/texture/유저인터페이스/btn_fired_a.bmp",
    "data/texture/유저인터페이스/btn_fired_b.bmp",
    "data/texture/유저인터페이스/btn_skill.bmp",
    "data/texture/유저인터페이스/btn_skill_a.bmp",
    "data/texture/유저인터페이스/btn_skill_b.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_left.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_right.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_right.bmp",
};

}  // namespace

std::span<const std::string_view> MercenaryWindow::grf_texture_paths() {
  return kMercenaryWindowPaths;
}

void MercenaryWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_width(lookup, "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp",
             gauge_end_width);
  read_size(lookup, "data/texture/유저인터페이스/btn_fired.bmp", fired_button_size);
  read_size(lookup, "data/texture/유저인터페이스/btn_skill.bmp", skill_button_size);
}

std::vector<events::GameEvent> MercenaryWindow::build(ui_core::UiFrame& frame,
                                                      const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
