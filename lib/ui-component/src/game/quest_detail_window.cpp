#include <kelvanor/ui_component/game/quest_detail_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 3> kQuestDetailWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/quest_window.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
};

}  // namespace

std::span<const std::string_view> QuestDetailWindow::grf_texture_paths() {
  return kQuestDetailWindowPaths;
}

std::vector<events::GameEvent> QuestDetailWindow::build(ui_core::UiFrame& frame,
                                                        const WindowData& /*data*/) {
  if (!open_) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
