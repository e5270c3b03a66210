#include "events/preload.hpp"

#include "events/zone.hpp"

#include <kelvanor/client_core/app.hpp>
#include <kelvanor/ui_component/game/chat_room_board.hpp>
#include <kelvanor/ui_component/game/vending_board.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace kelvanor::client_core::events {

namespace {

using Preloader = void (*)(App&, renderer::TexturePreloader&, const formats::GrfArchive&);

template <auto Member>
void member(App& app, renderer::TexturePreloader& renderer, const formats::GrfArchive& archive) {
  preload_window(app.world.windows.*Member, renderer, archive);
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

constexpr std::array<std::pair<std::string_view, Preloader>, 56> kByName = {{
    {"chat window", member<&ui::Windows::chat>},
    {"system menu", member<&ui::Windows::system_menu>},
    {"inventory", member<&ui::Windows::inventory>},
    {"cart", member<&ui::Windows::cart>},
    {"storage", member<&ui::Windows::storage>},
    {"storage password", member<&ui::Windows::storage_password>},
    {"trade", member<&ui::Windows::trade>},
    {"mailbox", member<&ui::Windows::mailbox>},
    {"read mail", member<&ui::Windows::read_mail>},
    {"cart select", member<&ui::Windows::cart_select>},
    {"equipment", member<&ui::Windows::equipment>},
    {"NPC dialog", member<&ui::Windows::npc_dialog>},
    {"warp list", member<&ui::Windows::warp_list>},
    {"item list selection", member<&ui::Windows::item_list_selection>},
    {"make item", member<&ui::Windows::make_item>},
    {"vending shop", member<&ui::Windows::vending_shop>},
    {"vending setup", member<&ui::Windows::vending_setup>},
    {"my shop", member<&ui::Windows::my_shop>},
    {"NPC shop", member<&ui::Windows::npc_shop>},
    {"chat-room board", chat_room_board},
    {"chat room creation", member<&ui::Windows::chat_room_create>},
    {"chat room members", member<&ui::Windows::chat_room_member>},
    {"emotions", member<&ui::Windows::emotion>},
    {"shortcut list", member<&ui::Windows::shortcut_list>},
    {"quest", member<&ui::Windows::quest>},
    {"quest detail", member<&ui::Windows::quest_detail>},
    {"item information", member<&ui::Windows::item_info>},
    {"book", member<&ui::Windows::book>},
    {"monster information", member<&ui::Windows::monster_info>},
    {"sound options", member<&ui::Windows::sound_options>},
    {"graphic options", member<&ui::Windows::graphic_options>},
    {"hotkey configuration", member<&ui::Windows::hotkey_config>},
    {"item pickup notification", member<&ui::Windows::item_pickup>},
    {"skill tree", member<&ui::Windows::skill_tree>},
    {"hotkey bar", member<&ui::Windows::hotkey_bar_window>},
    {"basic information", member<&ui::Windows::basic_info>},
    {"minimap", member<&ui::Windows::minimap>},
    {"world map", member<&ui::Windows::world_map>},
    {"status", member<&ui::Windows::status>},
    {"level-up notification", member<&ui::Windows::level_up>},
    {"party and friends", member<&ui::Windows::party_friends>},
    {"party helper", member<&ui::Windows::party_helper>},
    {"guild", member<&ui::Windows::guild>},
    {"emblem picker", member<&ui::Windows::emblem_picker>},
    {"homunculus", member<&ui::Windows::homunculus>},
    {"mercenary", member<&ui::Windows::mercenary>},
    {"pet", member<&ui::Windows::pet>},
    {"mercenary skills", member<&ui::Windows::mercenary_skill>},
    {"homunculus skills", member<&ui::Windows::homun_skill>},
    {"companion AI configuration", member<&ui::Windows::companion_ai_config>},
    {"confirmation dialog", member<&ui::Windows::confirm_dialog>},
    {zone::kDropQuantityDialog, drop_quantity_dialog},
    {zone::kCardInsertDialog, card_insert_dialog},
    {zone::kVendingBoard, vending_board},
    {kCharacterSelect, character_select},
    {kCharacterCreation, character_creation},
}};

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
