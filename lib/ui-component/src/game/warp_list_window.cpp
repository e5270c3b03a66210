#include <kelvanor/ui_component/game/warp_list_window.hpp>

#include <kelvanor/game/events/chat.hpp>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 7> kWarpListWindowPaths = {
    "data/texture/유저인터페이스/win_msgbox.bmp",   "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",     "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",   "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
};

}  // namespace

std::span<const std::string_view> WarpListWindow::grf_texture_paths() {
  return kWarpListWindowPaths;
}

void WarpListWindow::cancel(std::vector<::kelvanor::game::event::GameEvent>& events) {
  namespace event = ::kelvanor::game::event;
  if (skill_id != 0xFFFF) {
    events.push_back(event::GameEvent::make(event::SelectWarpPoint{skill_id, "cancel"}));
  }
  open_ = false;
  destinations.clear();
}

}  // namespace kelvanor::ui_component::game
