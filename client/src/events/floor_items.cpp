#include "events/floor_items.hpp"

#include "events/system_messages.hpp"
#include "events/waits.hpp"

#include <kelvanor/client_core/unit_sprite.hpp>
#include <kelvanor/game/display_name.hpp>
#include <kelvanor/game/events/items.hpp>
#include <kelvanor/game/sprite_loader.hpp>
#include <kelvanor/resources/paths.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvanor::client_core::events::floor_items {

namespace {

namespace ev = game::event;
using ui_component::game::CardInsertDialog;
using ui_component::game::EligibleItem;

constexpr std::uint16_t kCardInsertFailedMessage = 494;
constexpr std::uint16_t kCardInsertedMessage = 493;
constexpr float kFloorSubCellStep = 0.0625F;

// Uploads a loaded sprite's images; none without a renderer.
std::optional<renderer::SpriteTextures> upload_floor_sprite(App& app,
                                                            const formats::spr::SpriteData& data) {
  auto* renderer = app.view.renderer.get();
  if (renderer == nullptr) return std::nullopt;
  return renderer::sprite::upload_packed_sprite_textures(data.images, data.indexed_image_count,
                                                         renderer->device(),
                                                         renderer->texture_cache().layout());
}

// The shadow every floor item shares, loaded with the first item that finds
// it; a failure is tried again with the next item.
void load_floor_shadow(App& app) {
  auto& shadow = app.game.game_state.assets.shadow;
  const auto& archive = app.assets.archive;
  if (shadow || !archive || !app.view.renderer) return;
  auto data =
      game::sprite_loader::load_shadow_sprite(*archive, app.game.game_state.sprites.failed_files);
  if (!data) return;
  if (auto textures = upload_floor_sprite(app, *data)) {
    shadow = FixedSprite{std::move(*textures), std::move(data->act)};
  }
}

// The item's own ground sprite (its archive path without extension), under
// its object id.
void load_floor_item_sprite(App& app, std::uint32_t object_id, const std::string& base) {
  const auto& archive = app.assets.archive;
  if (!archive || !app.view.renderer) return;
  auto data = game::sprite_loader::load_sprite_data(*archive, base + ".spr", base + ".act",
                                                    app.game.game_state.sprites.failed_files);
  if (!data) return;
  auto textures = upload_floor_sprite(app, *data);
  if (!textures) return;
  auto sprite = std::make_shared<UnitSprite>();
  sprite->body_textures = std::move(*textures);
  sprite->body_animation = std::move(data->act);
  app.game.game_state.assets.floor_item_sprites[object_id] = std::move(sprite);
}

}  // namespace

void on_card_insert_list_received(App& app, EventLoop& /*loop*/,
                                  const ev::CardInsertListReceived& p) {
  auto& state = app.game.game_state;
  // The server's list names no card, and then is for the card asked; one
  // naming another card is not.
  const auto asked = waits::take(
      app, ev::GameEventKind::CardInsertListReceived, waits::Stage::CardInsertList,
      {.object_id = p.card_index != 0 ? std::optional<std::uint32_t>(p.card_index) : std::nullopt});
  // An empty list ends the wait and opens nothing: no item takes the card.
  if (!asked || !asked->named.object_id || p.inventory_indices.empty()) return;
  const auto card = static_cast<std::int16_t>(*asked->named.object_id);
  const auto& inventory = state.character.inventory;
  std::vector<EligibleItem> rows;
  for (const auto index : p.inventory_indices) {
    const auto* item = inventory.get_item(static_cast<std::int16_t>(index));
    if (item == nullptr) continue;
    rows.push_back({game::display_name::format_equipment_display_name(
                        *item, &state.tables.item_slot_counts, &state.tables.card_names,
                        state.character.name_cache),
                    item->icon_path(), index});
  }
  const auto* card_item = inventory.get_item(card);
  auto& windows = app.world.windows;
  CardInsertDialog dialog;
  dialog.open(static_cast<std::uint16_t>(card), card_item != nullptr ? card_item->name : "",
              std::move(rows));
  dialog.set_has_grf_textures(windows.card_insert_textures);
  if (auto* sizes = app.view.texture_preloader; windows.card_insert_textures && sizes != nullptr) {
    dialog.set_texture_sizes(
        [sizes](const std::string& path) { return sizes->texture_size(path); });
  }
  app.preload_item_icons(dialog.pending_texture_paths());
  windows.card_insert = std::move(dialog);
}

void on_card_inserted(App& app, EventLoop& /*loop*/, const ev::CardInserted& p) {
  auto& state = app.game.game_state;
  app.world.windows.card_insert.reset();
  if (!state.character.inventory.apply_card_insert_result(p.equipment_index, p.card_index,
                                                          p.result)) {
    app.add_msg_string_line(kCardInsertFailedMessage, {}, system_messages::kRed);
    return;
  }
  app.add_msg_string_line(kCardInsertedMessage, {}, system_messages::kCyan);
}

void on_floor_item_appeared(App& app, EventLoop& /*loop*/, const ev::FloorItemAppeared& p) {
  auto& state = app.game.game_state;
  game::FloorItem item;
  item.object_id = p.floor_item_id;
  item.item_id = p.item_id;
  item.x = static_cast<std::uint16_t>(p.x);
  item.y = static_cast<std::uint16_t>(p.y);
  item.amount = p.count;
  item.sub_x = p.sub_cell_x;
  item.sub_y = p.sub_cell_y;
  item.identified = p.identified;
  item.falling = p.dropped ? 1 : 0;
  item.drop_time = app.now_s();
  std::tie(item.name, item.resource_name) =
      game::inventory::resolve_name_and_resource(p.item_id, p.identified, &state.tables);
  if (const auto& grid = state.session.walk_grid) {
    // Sampled half a cell in from the sub-cell position, where the item is
    // drawn.
    const float fx =
        static_cast<float>(p.x) + static_cast<float>(p.sub_cell_x) * kFloorSubCellStep + 0.5F;
    const float fy =
        static_cast<float>(p.y) + static_cast<float>(p.sub_cell_y) * kFloorSubCellStep + 0.5F;
    item.drop_start_height = grid->get_height(fx, fy);
  }
  if (!state.world.floor_items.insert_or_assign(p.floor_item_id, std::move(item))) return;
  // A sprite left from an earlier item of this id is not this item's.
  state.assets.floor_item_sprites.erase(p.floor_item_id);
  load_floor_shadow(app);
  if (const auto sprite = state.tables.item_resources.item_sprite_path(p.item_id, p.identified)) {
    load_floor_item_sprite(app, p.floor_item_id, *sprite);
  }
}

void on_floor_item_vanished(App& app, EventLoop& /*loop*/, const ev::FloorItemVanished& p) {
  auto& state = app.game.game_state;
  state.world.floor_items.erase(p.floor_item_id);
  state.assets.floor_item_sprites.erase(p.floor_item_id);
}

}  // namespace kelvanor::client_core::events::floor_items
