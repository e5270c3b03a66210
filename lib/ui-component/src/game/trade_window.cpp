#include <kelvanor/game/character.hpp>
#include <kelvanor/ui_component/game/input_dialog.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>

#include "game/window_place.hpp"

#include <array>

namespace kelvanor::ui_component::game {

namespace {

namespace events = ::kelvanor::game::event;

constexpr std::array<std::string_view, 13> kTradeWindowOwnPaths = {
    "data/texture/유저인터페이스/basic_interface/exchange_bg2.bmp",
    "data/texture/유저인터페이스/basic_interface/itemwin_mid.bmp",
    "data/texture/유저인터페이스/btn_ok.bmp",
    "data/texture/유저인터페이스/btn_ok_a.bmp",
    "data/texture/유저인터페이스/btn_ok_b.bmp",
    "data/texture/유저인터페이스/btn_ok_dis.bmp",
    "data/texture/유저인터페이스/btn_exchange.bmp",
    "data/texture/유저인터페이스/btn_exchange_a.bmp",
    "data/texture/유저인터페이스/btn_exchange_b.bmp",
    "data/texture/유저인터페이스/btn_exchange_dis.bmp",
    "data/texture/유저인터페이스/btn_cancel.bmp",
    "data/texture/유저인터페이스/btn_cancel_a.bmp",
    "data/texture/유저인터페이스/btn_cancel_b.bmp",
};

}  // namespace

std::span<const std::string_view> TradeWindow::grf_texture_paths() {
  static const std::vector<std::string_view> paths =
      joined_paths(kTradeWindowOwnPaths, InputDialog::grf_texture_paths());
  return paths;
}

std::vector<events::GameEvent> TradeWindow::build(ui_core::UiFrame& frame, const WindowData& data) {
  // The trade window shows while a trade runs.
  if (!data.character.trade.active) return {};
  place_window(frame, kId, window_size());
  return {};
}

}  // namespace kelvanor::ui_component::game
