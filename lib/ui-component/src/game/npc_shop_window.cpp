#include <kelvanor/ui_component/game/npc_shop_window.hpp>

#include "game/window_place.hpp"

#include <kelvanor/game/event_kind.hpp>

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 29> kNpcShopWindowPaths = {
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/basic_interface/titlebar_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/basic_interface/btnbar_mid2.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_base_on.bmp",
    "data/texture/유저인터페이스/btn_resize.bmp",
    "data/texture/유저인터페이스/checkbox_0.bmp",
    "data/texture/유저인터페이스/checkbox_1.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> NpcShopWindow::grf_texture_paths() { return kNpcShopWindowPaths; }

void NpcShopWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/btn_ok.bmp", button_size);
}

std::vector<::kelvanor::game::event::GameEvent> NpcShopWindow::on_escape() {
  namespace event = ::kelvanor::game::event;
  std::vector<event::GameEvent> events;
  if (quantity_prompt) {
    quantity_prompt.reset();
    return events;
  }
  events.push_back(event::GameEvent::from_kind(event::GameEventKind::CloseNpcShop));
  return events;
}

}  // namespace kelvanor::ui_component::game
