#include "events/preload.hpp"

#include "events/zone.hpp"
#include "ui/window_objects.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/vending_board.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::client_core::events {

namespace {

using Preloader = void (*)(App&, renderer::TexturePreloader&, const formats::GrfArchive&);

template <auto Member>
void member(App& app, renderer::TexturePreloader& renderer, const formats::GrfArchive& archive) {
  preload_window(app.world.windows.objects().*Member, renderer, archive);
}

// Signs over units load their bitmaps without a window flag.
void signs(renderer::TexturePreloader& renderer, const formats::GrfArchive& archive,
           const std::vector<std::string>& paths) {
  (void)renderer.preload_textures(paths, archive);
}

void chat_room_board(App&, renderer::TexturePreloader& renderer,
                     const formats::GrfArchive& archive) {
  signs(renderer, archive, ui_component::game::chat_room_board::grf_texture_paths());
}

void vending_board(App&, renderer::TexturePreloader& renderer, const formats::GrfArchive& archive) {
  signs(renderer, archive, ui_component::game::vending_board::grf_texture_paths());
}

// The drop-quantity dialog's bitmaps give the look of every transient
// prompt that shares them.
void drop_quantity_dialog(App& app, renderer::TexturePreloader& renderer,
                          const formats::GrfArchive& archive) {
  app.world.windows.drop_quantity_textures =
      preload_paths(renderer, archive, ui_component::game::DropQuantityDialog::grf_texture_paths());
}

// The card-insert slot is empty at map entry: a dialog of its type is
// loaded for its flag, which every later dialog takes.
void card_insert_dialog(App& app, renderer::TexturePreloader& renderer,
                        const formats::GrfArchive& archive) {
  auto& flag = app.world.windows.card_insert_textures;
  ui_component::game::CardInsertDialog dialog;
  dialog.set_has_grf_textures(flag);
  preload_window(dialog, renderer, archive);
  flag = dialog.has_grf_textures();
}

void character_select(App& app, renderer::TexturePreloader& renderer,
                      const formats::GrfArchive& archive) {
  if (auto& window = app.account.char_select_window) preload_window(*window, renderer, archive);
}

void character_creation(App& app, renderer::TexturePreloader& renderer,
                        const formats::GrfArchive& archive) {
  if (auto& window = app.account.char_create_window) preload_window(*window, renderer, archive);
}

constexpr auto kByName = std::to_array<std::pair<std::string_view, Preloader>>({
    {"chat window", member<&ui::WindowObjects::chat>},
    {"system menu", member<&ui::WindowObjects::system_menu>},
    {"inventory", member<&ui::WindowObjects::inventory>},
    {"cart", member<&ui::WindowObjects::cart>},
    {"storage", member<&ui::WindowObjects::storage>},
    {"storage password", member<&ui::WindowObjects::storage_password>},
    {"trade", member<&ui::WindowObjects::trade>},
    {"mailbox", member<&ui::WindowObjects::mailbox>},
    {"read mail", member<&ui::WindowObjects::read_mail>},
    {"cart select", member<&ui::WindowObjects::cart_select>},
    {"equipment", member<&ui::WindowObjects::equipment>},
    {"NPC dialog", member<&ui::WindowObjects::npc_dialog>},
    {"warp list", member<&ui::WindowObjects::warp_list>},
    {"item list selection", member<&ui::WindowObjects::item_list_selection>},
    {"make item", member<&ui::WindowObjects::make_item>},
    {"vending shop", member<&ui::WindowObjects::vending_shop>},
    {"vending setup", member<&ui::WindowObjects::vending_setup>},
    {"my shop", member<&ui::WindowObjects::my_shop>},
    {"NPC shop", member<&ui::WindowObjects::npc_shop>},
    {"chat-room board", chat_room_board},
    {"chat room creation", member<&ui::WindowObjects::chat_room_create>},
    {"chat room members", member<&ui::WindowObjects::chat_room_member>},
    {"emotions", member<&ui::WindowObjects::emotion>},
    {"shortcut list", member<&ui::WindowObjects::shortcut_list>},
    {"quest", member<&ui::WindowObjects::quest>},
    {"quest detail", member<&ui::WindowObjects::quest_detail>},
    {"item information", member<&ui::WindowObjects::item_info>},
    {"book", member<&ui::WindowObjects::book>},
    {"monster information", member<&ui::WindowObjects::monster_info>},
    {"sound options", member<&ui::WindowObjects::sound_options>},
    {"graphic options", member<&ui::WindowObjects::graphic_options>},
    {"hotkey configuration", member<&ui::WindowObjects::hotkey_config>},
    {"item pickup notification", member<&ui::WindowObjects::item_pickup>},
    {"skill tree", member<&ui::WindowObjects::skill_tree>},
    {"hotkey bar", member<&ui::WindowObjects::hotkey_bar_window>},
    {"basic information", member<&ui::WindowObjects::basic_info>},
    {"minimap", member<&ui::WindowObjects::minimap>},
    {"world map", member<&ui::WindowObjects::world_map>},
    {"status", member<&ui::WindowObjects::status>},
    {"level-up notification", member<&ui::WindowObjects::level_up>},
    {"party and friends", member<&ui::WindowObjects::party_friends>},
    {"party helper", member<&ui::WindowObjects::party_helper>},
    {"guild", member<&ui::WindowObjects::guild>},
    {"emblem picker", member<&ui::WindowObjects::emblem_picker>},
    {"homunculus", member<&ui::WindowObjects::homunculus>},
    {"mercenary", member<&ui::WindowObjects::mercenary>},
    {"pet", member<&ui::WindowObjects::pet>},
    {"mercenary skills", member<&ui::WindowObjects::mercenary_skill>},
    {"homunculus skills", member<&ui::WindowObjects::homun_skill>},
    {"companion AI configuration", member<&ui::WindowObjects::companion_ai_config>},
    {"confirmation dialog", member<&ui::WindowObjects::confirm_dialog>},
    {zone::kDropQuantityDialog, drop_quantity_dialog},
    {zone::kCardInsertDialog, card_insert_dialog},
    {zone::kVendingBoard, vending_board},
    {kCharacterSelect, character_select},
    {kCharacterCreation, character_creation},
});

}  // namespace

bool preload_paths(renderer::TexturePreloader& renderer, const formats::GrfArchive& archive,
                   std::span<const std::string_view> paths) {
  const std::vector<std::string> names(paths.begin(), paths.end());
  return renderer.preload_textures(names, archive);
}

bool preload_named_window(App& app, std::string_view name, renderer::TexturePreloader& renderer,
                          const formats::GrfArchive& archive) {
  const auto* it = std::ranges::find(kByName, name, &std::pair<std::string_view, Preloader>::first);
  if (it == kByName.end()) return false;
  it->second(app, renderer, archive);
  return true;
}

}  // namespace kelvanor::client_core::events
