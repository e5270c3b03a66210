#include <kelvanor/ui_component/game/homun_window.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 22> kHomunWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/homuninfo_bg.bmp",
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_del.bmp",
    "data/texture/유저인터페이스/btn_del_a.bmp",
    "data/texture/유저인터페이스/btn_del_b.bmp",
    "data/texture/유저인터페이스/btn_skill.bmp",
    "data/texture/유저인터페이스/btn_skill_a.bmp",
    "data/texture/유저인터페이스/btn_skill_b.bmp",
    "data/texture/유저인터페이스/btn_rewrite.bmp",
    "data/texture/유저인터페이스/btn_rewrite_a.bmp",
    "data/texture/유저인터페이스/btn_rewrite_b.bmp",
    "data/texture/유저인터페이스/btn_feed.bmp",
    "data/texture/유저인터페이스/btn_feed_a.bmp",
    "data/texture/유저인터페이스/btn_feed_b.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_left.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/gzered_right.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/gzeblue_right.bmp",
};

}  // namespace

std::span<const std::string_view> HomunWindow::grf_texture_paths() { return kHomunWindowPaths; }

void HomunWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_width(lookup, "data/texture/유저인터페이스/basic_interface/gzeblue_left.bmp",
             gauge_end_width);
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/homuninfo_bg.bmp", bg_size);
  read_size(lookup, "data/texture/유저인터페이스/btn_rewrite.bmp", rename_button_size);
  read_size(lookup, "data/texture/유저인터페이스/btn_del.bmp", delete_button_size);
  read_size(lookup, "data/texture/유저인터페이스/btn_skill.bmp", skill_button_size);
  read_size(lookup, "data/texture/유저인터페이스/btn_feed.bmp", feed_button_size);
}

std::vector<events::GameEvent> HomunWindow::build(ui_core::UiFrame& frame,
                                                  const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
