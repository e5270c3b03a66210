// The in-game window set: one member per in-game window type, the transient
// dialog slots, the Escape state and the two texture flags the transient
// dialogs share; owned by the `App` for the whole run and never rebuilt
// (windows are opened, closed and refilled in place). The window ids below
// are also the windows' state-cache ids and the keys of the saved layout;
// <kelvanor/client_core/ui/registry.hpp> reaches the members by id.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <kelvanor/game/hotkey.hpp>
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

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::client_core::ui {

namespace window_id {
namespace game = ui_component::game;
inline constexpr std::uint32_t kChat = game::ChatWindow::kId;                            // 300
inline constexpr std::uint32_t kInventory = game::InventoryWindow::kId;                  // 800
inline constexpr std::uint32_t kEquipment = game::EquipmentWindow::kId;                  // 900
inline constexpr std::uint32_t kSkillTree = game::SkillTreeWindow::kId;                  // 1200
inline constexpr std::uint32_t kBasicInfo = game::BasicInfoWindow::kId;                  // 1400
inline constexpr std::uint32_t kStatus = game::StatusWindow::kId;                        // 1500
inline constexpr std::uint32_t kChatRoomCreate = game::ChatRoomCreateWindow::kId;        // 1710
inline constexpr std::uint32_t kCart = game::CartWindow::kId;                            // 1800
inline constexpr std::uint32_t kCartSelect = game::CartSelectWindow::kId;                // 1850
inline constexpr std::uint32_t kPartyFriends = game::PartyFriendsWindow::kId;            // 2000
inline constexpr std::uint32_t kMakeItem = game::MakeItemWindow::kId;                    // 2200
inline constexpr std::uint32_t kVendingSetup = game::VendingSetupWindow::kId;            // 2300
inline constexpr std::uint32_t kVendingShop = game::VendingShopWindow::kId;              // 2400
inline constexpr std::uint32_t kBook = game::BookWindow::kId;                            // 2500
inline constexpr std::uint32_t kMyShop = game::MyShopWindow::kId;                        // 2600
inline constexpr std::uint32_t kSoundOptions = game::SoundOptionsWindow::kId;            // 2800
inline constexpr std::uint32_t kHomunculus = game::HomunWindow::kId;                     // 2900
inline constexpr std::uint32_t kHomunSkill = game::HomunSkillWindow::kId;                // 2910
inline constexpr std::uint32_t kMercenary = game::MercenaryWindow::kId;                  // 3000
inline constexpr std::uint32_t kMercenarySkill = game::MercenarySkillWindow::kId;        // 3100
inline constexpr std::uint32_t kCompanionAiConfig = game::CompanionAiConfigWindow::kId;  // 3200
inline constexpr std::uint32_t kPartyHelper = game::PartyHelperWindow::kId;              // 3300
inline constexpr std::uint32_t kGuild = game::GuildWindow::kId;                          // 3400
inline constexpr std::uint32_t kEmblemPicker = game::EmblemPickerWindow::kId;            // 3480
inline constexpr std::uint32_t kEmotion = game::EmotionWindow::kId;                      // 3500
inline constexpr std::uint32_t kShortcutList = game::ShortcutListWindow::kId;            // 3600
inline constexpr std::uint32_t kQuest = game::QuestWindow::kId;                          // 3700
inline constexpr std::uint32_t kQuestDetail = game::QuestDetailWindow::kId;              // 3750
inline constexpr std::uint32_t kStorage = game::StorageWindow::kId;                      // 3800
inline constexpr std::uint32_t kMailbox = game::MailboxWindow::kId;                      // 3900
inline constexpr std::uint32_t kReadMail = game::ReadMailWindow::kId;                    // 3950
inline constexpr std::uint32_t kPet = game::PetWindow::kId;                              // 4000
inline constexpr std::uint32_t kTrade = game::TradeWindow::kId;                          // 4100
inline constexpr std::uint32_t kGraphicOptions = game::GraphicOptionsWindow::kId;        // 4200
inline constexpr std::uint32_t kHotkeyConfig = game::HotkeyConfigWindow::kId;            // 4300
inline constexpr std::uint32_t kChatRoomMember = game::ChatRoomMemberWindow::kId;        // 4800
// The vending setup window's side window of the cart items for the shop.
inline constexpr std::uint32_t kVendingAvailable = game::VendingSetupWindow::kAvailableId;  // 4900
inline constexpr std::uint32_t kStoragePassword = game::StoragePasswordWindow::kId;         // 5000
inline constexpr std::uint32_t kWorldMap = game::WorldMapWindow::kId;                       // 5800
inline constexpr std::uint32_t kMonsterInfo = game::MonsterInfoWindow::kId;                 // 5900
}  // namespace window_id

// What Escape remembers between frames.
struct EscapeState {
  // Windows the Escape walk skips (from the settings' exclusion names).
  std::vector<std::uint32_t> excluded;
  // Frame time (seconds) of the last Escape that closed the chat line.
  std::optional<float> chat_guard;

  // Replaces the excluded windows by those the names give, in order (a
  // name given twice adds its window twice); an unknown name is logged and
  // skipped. Defined with the Escape handling.
  void set_excluded(const std::vector<std::string>& names);
};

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
  // The key configuration window (waiting for a key takes every key).
  ui_component::game::HotkeyConfigWindow hotkey_config;

  // The other windows reached by window id.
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
  // The other windows the assembly builds by name.
  ui_component::game::WarpListWindow warp_list;
  ui_component::game::ItemListSelectionWindow item_list_selection;
  ui_component::game::ItemInfoWindow item_info;
  ui_component::game::ItemPickupNotification item_pickup;
  ui_component::game::LevelUpNotificationWindow level_up;
  ui_component::game::HotkeyBarWindow hotkey_bar_window;
  ui_component::game::StatusIconBarWindow status_icon_bar;
  ui_component::game::SystemMenu system_menu;

  // The transient dialogs, each present while it shows.
  std::optional<ui_component::game::DropQuantityDialog> drop_quantity;
  std::optional<ui_component::game::GuildExpelDialog> guild_expel;
  std::optional<ui_component::game::CardInsertDialog> card_insert;

  EscapeState escape;
  // Whether the drop-quantity dialog's bitmaps were loaded: the look of the
  // drop-quantity, guild-expel and skill talk-box dialogs.
  bool drop_quantity_textures = false;
  // Whether the card-insert dialog's bitmaps were loaded.
  bool card_insert_textures = false;
  // Frame time (seconds) of the last in-game frame that advanced the toasts
  // and the banner; none before the first.
  std::optional<float> overlay_time;
};

}  // namespace kelvanor::client_core::ui
