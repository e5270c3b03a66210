#include "events/item_info.hpp"

#include <kelvanor/common/log.hpp>
#include <kelvanor/game/book.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>

#include <string>

namespace kelvanor::client_core::events::item_info {

namespace {

namespace ev = game::event;

auto& item_info_log() {
  static const auto logger = common::logger("kelvanor_client_core::events::item_info");
  return logger;
}

// Whether the archive holds the item's book; false without an archive.
bool has_book(const App& app, std::uint16_t item_id) {
  const auto* archive = app.assets.archive.get();
  return archive != nullptr && archive->file_exists(resources::table::book(item_id));
}

void show_item(App& app, const game::Item& item) {
  auto& window = app.world.windows.item_info;
  const auto& state = app.game.game_state;
  window.show(item, state.tables, state.character.name_cache, has_book(app, item.item_id));
  app.preload_item_icons(window.pending_texture_paths());
}

}  // namespace

void on_show_inventory_item_info(App& app, EventLoop& /*loop*/,
                                 const ev::ShowInventoryItemInfo& p) {
  const auto* item = app.game.game_state.character.inventory.get_item(
      static_cast<std::int16_t>(p.inventory_index));
  if (item == nullptr) {
    item_info_log()->debug("No inventory item {} to show", p.inventory_index);
    return;
  }
  show_item(app, *item);
}

void on_show_item_info(App& app, EventLoop& /*loop*/, const ev::ShowItemInfo& p) {
  show_item(app, p.item);
}

void on_show_card_info(App& app, EventLoop& /*loop*/, const ev::ShowCardInfo& p) {
  auto& window = app.world.windows.item_info;
  window.show_card(p.card_item_id, app.game.game_state.tables);
  app.preload_item_icons(window.pending_card_texture_paths());
}

void on_show_item_illustration(App& app, EventLoop& /*loop*/, const ev::ShowItemIllustration& p) {
  const auto& tables = app.game.game_state.tables;
  auto path = tables.card_illustrations.illustration_path(p.item_id);
  if (!path) {
    item_info_log()->debug("No illustration of item {}", p.item_id);
    return;
  }
  // "Item #" and the id when the name table lacks it.
  std::string name = tables.item_names.get_name_or_id(p.item_id);
  auto& window = app.world.windows.item_info;
  window.show_illustration(p.item_id, std::move(name), std::move(*path));
  app.preload_item_icons(window.pending_illustration_texture_paths());
}

void on_read_book(App& app, EventLoop& /*loop*/, const ev::ReadBook& p) {
  const auto* archive = app.assets.archive.get();
  if (archive == nullptr) return;
  const auto bytes = archive->read_file(resources::table::book(p.item_id));
  if (!bytes) {
    item_info_log()->debug("No book for item {}", p.item_id);
    return;
  }
  auto& windows = app.world.windows;
  windows.book.show(game::book::BookContent::parse(*bytes));
  windows.item_info.close();
}

}  // namespace kelvanor::client_core::events::item_info
