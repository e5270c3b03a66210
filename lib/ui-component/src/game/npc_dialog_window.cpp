#include <kelvanor/ui_component/game/npc_dialog_window.hpp>

#include <kelvanor/game/events/chat.hpp>

#include "game/window_place.hpp"

#include <array>
#include <string>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 34> kNpcDialogWindowPaths = {
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
    "data/texture/유저인터페이스/win_msgbox.bmp",
    "data/texture/유저인터페이스/btn_next.bmp",
    "data/texture/유저인터페이스/btn_next_a.bmp",
    "data/texture/유저인터페이스/btn_next_b.bmp",
    "data/texture/유저인터페이스/btn_close.bmp",
    "data/texture/유저인터페이스/btn_close_a.bmp",
    "data/texture/유저인터페이스/btn_close_b.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
    "data/texture/유저인터페이스/btn_buy.bmp",
    "data/texture/유저인터페이스/btn_buy_a.bmp",
    "data/texture/유저인터페이스/btn_buy_b.bmp",
    "data/texture/유저인터페이스/btn_sell.bmp",
    "data/texture/유저인터페이스/btn_sell_a.bmp",
    "data/texture/유저인터페이스/btn_sell_b.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
};

}  // namespace

std::span<const std::string_view> NpcDialogWindow::grf_texture_paths() {
  return kNpcDialogWindowPaths;
}

void NpcDialogWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/btn_next.bmp", button_size);
  read_size(lookup, "data/texture/유저인터페이스/win_msgbox.bmp", msgbox_size);
}

std::optional<std::vector<::kelvanor::game::event::GameEvent>> NpcDialogWindow::on_escape() {
  namespace event = ::kelvanor::game::event;
  using Data = ::kelvanor::game::NpcDialogData;
  std::vector<event::GameEvent> events;
  const auto npc_id = data.npc_id;
  if (data.waiting_for_close) {
    events.push_back(event::GameEvent::make(event::NpcClose{npc_id}));
  } else if (data.state == Data::kMenu) {
    events.push_back(event::GameEvent::make(event::NpcMenuSelect{npc_id, 255}));
  } else if (data.state != Data::kBuyOrSell) {
    return std::nullopt;
  }
  data.close();
  close();
  return events;
}

}  // namespace kelvanor::ui_component::game
