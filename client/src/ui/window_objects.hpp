// The in-game windows themselves, one object of each window type, in the
// order they are made (and, reversed, destroyed), and the state the window
// set keeps beside them. `ui::Windows` holds them
// and names them; this header is read only where the windows are made and
// by the tables that reach them by member (the registry, the texture
// preload), so that a new window rebuilds those and no other file.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/ui_component/game/basic_info_window.hpp>
#include <kelvanor/ui_component/game/book_window.hpp>
#include <kelvanor/ui_component/game/card_insert_dialog.hpp>
#include <kelvanor/ui_component/game/cart_select_window.hpp>
#include <kelvanor/ui_component/game/cart_window.hpp>
#include <kelvanor/ui_component/game/chat_room_create_window.hpp>
#include <kelvanor/ui_component/game/chat_room_member_window.hpp>
#include <kelvanor/ui_component/game/chat_window.hpp>
#include <kelvanor/ui_component/game/companion_ai_config_window.hpp>
#include <kelvanor/ui_component/game/confirm_dialog.hpp>
#include <kelvanor/ui_component/game/context_menu.hpp>
#include <kelvanor/ui_component/game/drop_quantity_dialog.hpp>
#include <kelvanor/ui_component/game/emblem_picker_window.hpp>
#include <kelvanor/ui_component/game/emotion_window.hpp>
#include <kelvanor/ui_component/game/equipment_window.hpp>
#include <kelvanor/ui_component/game/graphic_options_window.hpp>
#include <kelvanor/ui_component/game/guild_expel_dialog.hpp>
#include <kelvanor/ui_component/game/guild_window.hpp>
#include <kelvanor/ui_component/game/homun_skill_window.hpp>
#include <kelvanor/ui_component/game/homun_window.hpp>
#include <kelvanor/ui_component/game/hotkey_bar_window.hpp>
#include <kelvanor/ui_component/game/hotkey_config_window.hpp>
#include <kelvanor/ui_component/game/inventory_window.hpp>
#include <kelvanor/ui_component/game/item_info_window.hpp>
#include <kelvanor/ui_component/game/item_list_selection_window.hpp>
#include <kelvanor/ui_component/game/item_pickup_notification.hpp>
#include <kelvanor/ui_component/game/level_up_notification_window.hpp>
#include <kelvanor/ui_component/game/mailbox_window.hpp>
#include <kelvanor/ui_component/game/make_item_window.hpp>
#include <kelvanor/ui_component/game/map_missing_window.hpp>
#include <kelvanor/ui_component/game/mercenary_skill_window.hpp>
#include <kelvanor/ui_component/game/mercenary_window.hpp>
#include <kelvanor/ui_component/game/minimap_window.hpp>
#include <kelvanor/ui_component/game/monster_info_window.hpp>
#include <kelvanor/ui_component/game/my_shop_window.hpp>
#include <kelvanor/ui_component/game/npc_dialog_window.hpp>
#include <kelvanor/ui_component/game/npc_shop_window.hpp>
#include <kelvanor/ui_component/game/party_friends_window.hpp>
#include <kelvanor/ui_component/game/party_helper_window.hpp>
#include <kelvanor/ui_component/game/pet_window.hpp>
#include <kelvanor/ui_component/game/quest_detail_window.hpp>
#include <kelvanor/ui_component/game/quest_window.hpp>
#include <kelvanor/ui_component/game/read_mail_window.hpp>
#include <kelvanor/ui_component/game/shortcut_list_window.hpp>
#include <kelvanor/ui_component/game/skill_talkbox_dialog.hpp>
#include <kelvanor/ui_component/game/skill_tree_window.hpp>
#include <kelvanor/ui_component/game/sound_options_window.hpp>
#include <kelvanor/ui_component/game/status_icon_bar_window.hpp>
#include <kelvanor/ui_component/game/status_window.hpp>
#include <kelvanor/ui_component/game/storage_password_window.hpp>
#include <kelvanor/ui_component/game/storage_window.hpp>
#include <kelvanor/ui_component/game/system_menu.hpp>
#include <kelvanor/ui_component/game/trade_window.hpp>
#include <kelvanor/ui_component/game/vending_setup_window.hpp>
#include <kelvanor/ui_component/game/vending_shop_window.hpp>
#include <kelvanor/ui_component/game/warp_list_window.hpp>
#include <kelvanor/ui_component/game/world_map_window.hpp>

#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/game/hotkey.hpp>

#include <optional>

namespace kelvanor::client_core::ui {

struct WindowObjects {
  ui_component::game::ChatWindow chat;
  ui_component::game::InventoryWindow inventory;
  ui_component::game::EquipmentWindow equipment;
  ui_component::game::SkillTreeWindow skill_tree;
  ui_component::game::StoragePasswordWindow storage_password;
  ui_component::game::TradeWindow trade;
  ui_component::game::WorldMapWindow world_map;
  ui_component::game::MapMissingWindow map_missing;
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
  ui_component::game::ConfirmDialog confirm_dialog;
  ui_component::game::ContextMenu context_menu;
  ui_component::game::CartSelectWindow cart_select;
  ui_component::game::NpcDialogWindow npc_dialog;
  ui_component::game::NpcShopWindow npc_shop;
  std::optional<ui_component::game::SkillTalkboxDialog> skill_talkbox;
  ui_component::game::HotkeyConfigWindow hotkey_config;
  ui_component::game::StorageWindow storage;
  ui_component::game::MailboxWindow mailbox;
  ui_component::game::ReadMailWindow read_mail;
  ui_component::game::MakeItemWindow make_item;
  ui_component::game::VendingShopWindow vending_shop;
  ui_component::game::VendingSetupWindow vending_setup;
  ui_component::game::MyShopWindow my_shop;
  ui_component::game::PartyHelperWindow party_helper;
  ui_component::game::EmblemPickerWindow emblem_picker;
  ui_component::game::HomunSkillWindow homun_skill;
  ui_component::game::MercenarySkillWindow mercenary_skill;
  ui_component::game::BookWindow book;
  ui_component::game::MonsterInfoWindow monster_info;
  ui_component::game::CompanionAiConfigWindow companion_ai_config;
  ui_component::game::ChatRoomMemberWindow chat_room_member;
  ui_component::game::QuestDetailWindow quest_detail;
  ui_component::game::WarpListWindow warp_list;
  ui_component::game::ItemListSelectionWindow item_list_selection;
  ui_component::game::ItemInfoWindow item_info;
  ui_component::game::ItemPickupNotification item_pickup;
  ui_component::game::LevelUpNotificationWindow level_up;
  ui_component::game::HotkeyBarWindow hotkey_bar_window;
  ui_component::game::StatusIconBarWindow status_icon_bar;
  ui_component::game::SystemMenu system_menu;
  std::optional<ui_component::game::DropQuantityDialog> drop_quantity;
  std::optional<ui_component::game::GuildExpelDialog> guild_expel;
  std::optional<ui_component::game::CardInsertDialog> card_insert;

  // The state kept beside the windows.
  game::hotkey::HotkeyBar hotkey_bar;
  bool no_item_amount_question = false;
  EscapeState escape;
  bool drop_quantity_textures = false;
  bool card_insert_textures = false;
  std::optional<float> overlay_time;
};

}  // namespace kelvanor::client_core::ui
