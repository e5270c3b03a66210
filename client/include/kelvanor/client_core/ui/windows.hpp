// The in-game window set: one member per in-game window, owned by the `App`
// for the whole run and never rebuilt (windows are opened, closed and
// refilled in place). This form holds the windows the session changes, the
// saved layout and the confirmations touch; the registry by window id and
// the remaining windows join it as they are built.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/hotkey.hpp>
#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/restart_dialog.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::client_core::ui {

// Window ids; they double as state-cache ids and keys of the saved layout.
namespace window_id {
inline constexpr std::uint32_t kChat = 300;
inline constexpr std::uint32_t kInventory = 800;
inline constexpr std::uint32_t kEquipment = 900;
inline constexpr std::uint32_t kSkillTree = 1200;
}  // namespace window_id

struct Windows {
  ui_component::game::ChatWindow chat;
  ui_component::game::InventoryWindow inventory;
  ui_component::game::EquipmentWindow equipment;
  ui_component::game::SkillTreeWindow skill_tree;
  ui_component::game::StoragePasswordWindow storage_password;
  ui_component::game::TradeWindow trade;
  ui_component::game::WorldMapWindow world_map;
  ui_component::game::MapMissingWindow map_missing;
  // The windows the key actions open and close.
  ui_component::game::StatusWindow status;
  ui_component::game::BasicInfoWindow basic_info;
  ui_component::game::ShortcutListWindow shortcut_list;
  ui_component::game::EmotionWindow emotion;
  ui_component::game::QuestWindow quest;
  ui_component::game::CartWindow cart;
  ui_component::game::GuildWindow guild;
  ui_component::game::ChatRoomCreateWindow chat_room_create;
  ui_component::game::PartyFriendsWindow party_friends;
  ui_component::game::HomunWindow homunculus;
  ui_component::game::MercenaryWindow mercenary;
  ui_component::game::PetWindow pet;
  ui_component::game::SoundOptionsWindow sound_options;
  ui_component::game::GraphicOptionsWindow graphic_options;
  ui_component::game::MinimapWindow minimap;
  // The in-game yes/no question; its answer goes to the game state's one
  // pending confirmation.
  ui_component::game::ConfirmDialog confirm_dialog;
  // The one right-click menu; opening it replaces what it showed.
  ui_component::game::ContextMenu context_menu;
  // The hotkey bar's slots and how many rows it shows.
  game::hotkey::HotkeyBar hotkey_bar;
  // Offers the cart types to choose from, each with its preview.
  ui_component::game::CartSelectWindow cart_select;
  // The windows skip the item-amount prompt.
  bool no_item_amount_question = false;

  // Windows that hold a click into the world back, and the text prompt of
  // the ground skills that write a text (a new one replaces an open one).
  ui_component::game::NpcDialogWindow npc_dialog;
  ui_component::game::NpcShopWindow npc_shop;
  std::optional<ui_component::game::SkillTalkboxDialog> skill_talkbox;
  // The key configuration window (waiting for a key takes every key) and
  // the dialog after death (game keys wait while it shows).
  ui_component::game::HotkeyConfigWindow hotkey_config;
  ui_component::game::RestartDialog restart;
};

}  // namespace kelvanor::client_core::ui
