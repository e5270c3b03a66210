#include <kelvanor/ui_component/game/item_info_window.hpp>

#include "game/window_place.hpp"

#include <kelvanor/resources/paths.hpp>

#include <array>
#include <string>
#include <utility>

namespace kelvanor::ui_component::game {

namespace {

constexpr std::array<std::string_view, 23> kItemInfoWindowPaths = {
    "data/texture/유저인터페이스/basic_interface/collection_bg.bmp",
    "data/texture/유저인터페이스/empty_card_slot.bmp",
    "data/texture/유저인터페이스/basic_interface/coparison_disable_card_slot.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_off.bmp",
    "data/texture/유저인터페이스/basic_interface/sys_close_on.bmp",
    "data/texture/유저인터페이스/btn_view.bmp",
    "data/texture/유저인터페이스/btn_view_b.bmp",
    "data/texture/유저인터페이스/btn_view_a.bmp",
    "data/texture/유저인터페이스/scroll0up.bmp",
    "data/texture/유저인터페이스/scroll0down.bmp",
    "data/texture/유저인터페이스/scroll0mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_up.bmp",
    "data/texture/유저인터페이스/scroll0bar_mid.bmp",
    "data/texture/유저인터페이스/scroll0bar_down.bmp",
    "data/texture/유저인터페이스/sysbox_lu.bmp",
    "data/texture/유저인터페이스/sysbox_mu.bmp",
    "data/texture/유저인터페이스/sysbox_ru.bmp",
    "data/texture/유저인터페이스/sysbox_lm.bmp",
    "data/texture/유저인터페이스/sysbox_bg.bmp",
    "data/texture/유저인터페이스/sysbox_rm.bmp",
    "data/texture/유저인터페이스/sysbox_ld.bmp",
    "data/texture/유저인터페이스/sysbox_md.bmp",
    "data/texture/유저인터페이스/sysbox_rd.bmp",
};

}  // namespace

std::span<const std::string_view> ItemInfoWindow::grf_texture_paths() {
  return kItemInfoWindowPaths;
}

void ItemInfoWindow::set_texture_sizes(const ui_core::TextureSizeLookup& lookup) {
  read_size(lookup, "data/texture/유저인터페이스/basic_interface/collection_bg.bmp", bg_size);
}

void ItemInfoWindow::show(const ::kelvanor::game::Item& shown,
                          const ::kelvanor::game::data_table::DataTables& tables, bool book) {
  (void)tables;
  close();
  item = shown;
  has_book = book;
  if (shown.resource_name)
    pending.push_back(resources::ui::collection::named(*shown.resource_name));
  open = true;
}

void ItemInfoWindow::show_card(std::uint16_t card,
                               const ::kelvanor::game::data_table::DataTables& tables) {
  close();
  card_id = card;
  if (auto path = tables.card_illustrations.illustration_path(card)) {
    pending.push_back(std::move(*path));
  }
  open = true;
}

void ItemInfoWindow::show_illustration(std::uint16_t item_id, std::string name, std::string path) {
  close();
  illustration_id = item_id;
  illustration_name = std::move(name);
  pending.push_back(std::move(path));
  open = true;
}

void ItemInfoWindow::close() {
  open = false;
  item.reset();
  has_book = false;
  card_id.reset();
  illustration_id.reset();
  illustration_name.clear();
  pending.clear();
}

std::optional<std::vector<::kelvanor::game::event::GameEvent>> ItemInfoWindow::on_escape(
    const WindowData& data) {
  (void)data;
  if (!open) return std::nullopt;
  open = false;
  return std::vector<::kelvanor::game::event::GameEvent>{};
}

}  // namespace kelvanor::ui_component::game
