#include <kelvanor/ui_component/game/quest_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 21> kQuestWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_que_01.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_que_02.bmp",
    "data/texture/유저인터페이스/basic_interface/tab_que_03.bmp",
    "data/texture/유저인터페이스/btn_view.bmp",
    "data/texture/유저인터페이스/btn_view_a.bmp",
    "data/texture/유저인터페이스/btn_view_b.bmp",
    "data/texture/유저인터페이스/btn_close.bmp",
    "data/texture/유저인터페이스/btn_close_a.bmp",
    "data/texture/유저인터페이스/btn_close_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> QuestWindow::grf_texture_paths() { return kQuestWindowPaths; }

std::vector<events::GameEvent> QuestWindow::build(ui_core::UiFrame& frame,
                                                  const WindowData& /*data*/) {
  if (!open) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
