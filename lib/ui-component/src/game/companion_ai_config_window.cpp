#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 30> kCompanionAiConfigWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/checkbox_0.bmp",
    "data/texture/유저인터페이스/checkbox_1.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_add.bmp",
    "data/texture/유저인터페이스/btn_add_a.bmp",
    "data/texture/유저인터페이스/btn_add_b.bmp",
    "data/texture/유저인터페이스/btn_del.bmp",
    "data/texture/유저인터페이스/btn_del_a.bmp",
    "data/texture/유저인터페이스/btn_del_b.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_left.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_right.bmp",
    "data/texture/유저인터페이스/basic_interface/arw_right_on.bmp",
    "data/texture/유저인터페이스/map/map_plus0.bmp",
    "data/texture/유저인터페이스/map/map_plus1.bmp",
    "data/texture/유저인터페이스/map/map_minus0.bmp",
    "data/texture/유저인터페이스/map/map_minus1.bmp",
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

std::span<const std::string_view> CompanionAiConfigWindow::grf_texture_paths() {
  return kCompanionAiConfigWindowPaths;
}

std::vector<events::GameEvent> CompanionAiConfigWindow::build(ui_core::UiFrame& frame,
                                                              const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
