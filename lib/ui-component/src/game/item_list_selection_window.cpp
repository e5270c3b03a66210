#include <kelvanor/ui_component/game/item_list_selection_window.hpp>

#include <kelvanor/game/item_list_selection.hpp>

#include <array>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 15> kItemListSelectionWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> ItemListSelectionWindow::grf_texture_paths() {
  return kItemListSelectionWindowPaths;
}

void ItemListSelectionWindow::cancel(std::vector<::kelvanor::game::event::GameEvent>& events) {
  namespace event = ::kelvanor::game::event;
  switch (purpose) {
    case 0:
    case 1:
      events.push_back(event::GameEvent::make(event::kCancelMakeArrow));
      break;
    case 2:
      events.push_back(event::GameEvent::make(event::kCancelRefineWeapon));
      break;
    case 3:
      events.push_back(event::GameEvent::make(event::kCancelRepairItem));
      break;
    case 4:
      events.push_back(event::GameEvent::make(event::kCancelIdentifyItem));
      break;
    case 5:
      events.push_back(event::GameEvent::make(event::kCancelSelectAutoSpell));
      break;
    default:
      break;
  }
  open_ = false;
  purpose = kNoPurpose;
}

}  // namespace kelvanor::ui_component::game
