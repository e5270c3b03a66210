// The in-game window set: one window of each in-game window type, the
// transient dialog slots, the Escape state and the two texture flags the
// transient dialogs share; owned by the `App` for the whole run and never
// rebuilt (windows are opened, closed and refilled in place). Each window's
// `kId` is also its state-cache id and its key in the saved layout;
// <kelvanor/client_core/ui/registry.hpp> reaches the windows by id.
//
// The window types are only declared here: the objects, with the state
// beside them, live in `WindowObjects` (client/src/ui/window_objects.hpp),
// so that a file
// compiles the headers of the windows it uses and no others, and a new
// window rebuilds only what uses it. The members below name the windows the
// client's code reaches by name; any registry window is also reached by its
// type (`find<W>()`), which is how a new window is reached.
//
// Threads: main thread only. Failure: nothing fails; `find` gives null for a
// type the registry does not hold.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kelvanor::game::hotkey {
class HotkeyBar;
}  // namespace kelvanor::game::hotkey

namespace kelvanor::ui_component {
class InGameWindow;
}  // namespace kelvanor::ui_component

namespace kelvanor::ui_component::game {
class BasicInfoWindow;
class BookWindow;
class CardInsertDialog;
class CartSelectWindow;
class CartWindow;
class ChatRoomCreateWindow;
class ChatRoomMemberWindow;
class ChatWindow;
class CompanionAiConfigWindow;
class ConfirmDialog;
class ContextMenu;
class DropQuantityDialog;
class EmblemPickerWindow;
class EmotionWindow;
class EquipmentWindow;
class GraphicOptionsWindow;
class GuildExpelDialog;
class GuildWindow;
class HomunSkillWindow;
class HomunWindow;
class HotkeyBarWindow;
class HotkeyConfigWindow;
class InventoryWindow;
class ItemInfoWindow;
class ItemListSelectionWindow;
class ItemPickupNotification;
class LevelUpNotificationWindow;
class MailboxWindow;
class MakeItemWindow;
class MapMissingWindow;
class MercenarySkillWindow;
class MercenaryWindow;
class MinimapWindow;
class MonsterInfoWindow;
class MyShopWindow;
class NpcDialogWindow;
class NpcShopWindow;
class PartyFriendsWindow;
class PartyHelperWindow;
class PetWindow;
class QuestDetailWindow;
class QuestWindow;
class ReadMailWindow;
class ShortcutListWindow;
class SkillTalkboxDialog;
class SkillTreeWindow;
class SoundOptionsWindow;
class StatusIconBarWindow;
class StatusWindow;
class StoragePasswordWindow;
class StorageWindow;
class SystemMenu;
class TradeWindow;
class VendingSetupWindow;
class VendingShopWindow;
class WarpListWindow;
class WorldMapWindow;
}  // namespace kelvanor::ui_component::game

namespace kelvanor::client_core::ui {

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

// The window objects (client/src/ui/window_objects.hpp).
struct WindowObjects;

struct Windows {
  Windows();
  ~Windows();
  Windows(const Windows&) = delete;
  Windows& operator=(const Windows&) = delete;
  // Takes over the other set's windows and state (`windows = ui::Windows{}`
  // closes and empties every window); the names stay bound to this set's.
  Windows& operator=(Windows&& other) noexcept;

  // The registry window of type `W` (the one with id `W::kId`); null when
  // the registry holds no window of that type.
  template <class W>
  [[nodiscard]] W* find() {
    return static_cast<W*>(registry_window(W::kId));
  }
  // The window objects, for the tables that reach windows by member.
  [[nodiscard]] WindowObjects& objects() { return *objects_; }

 private:
  // The registry's window of that id, when its type is the id's window.
  [[nodiscard]] ui_component::InGameWindow* registry_window(std::uint32_t id);

  // Made first, so that the references below can be bound to its windows.
  std::unique_ptr<WindowObjects> objects_;

 public:
  ui_component::game::ChatWindow& chat;
  ui_component::game::InventoryWindow& inventory;
  ui_component::game::EquipmentWindow& equipment;
  ui_component::game::SkillTreeWindow& skill_tree;
  ui_component::game::StoragePasswordWindow& storage_password;
  ui_component::game::TradeWindow& trade;
  ui_component::game::WorldMapWindow& world_map;
  ui_component::game::MapMissingWindow& map_missing;
  // The windows the key actions open and close.
  ui_component::game::StatusWindow& status;
  ui_component::game::BasicInfoWindow& basic_info;
  ui_component::game::ShortcutListWindow& shortcut_list;
  ui_component::game::EmotionWindow& emotion;
  ui_component::game::QuestWindow& quest;
  ui_component::game::CartWindow& cart;
  ui_component::game::GuildWindow& guild;
  ui_component::game::ChatRoomCreateWindow& chat_room_create;
  ui_component::game::PartyFriendsWindow& party_friends;
  ui_component::game::HomunWindow& homunculus;
  ui_component::game::MercenaryWindow& mercenary;
  ui_component::game::PetWindow& pet;
  ui_component::game::SoundOptionsWindow& sound_options;
  ui_component::game::GraphicOptionsWindow& graphic_options;
  ui_component::game::MinimapWindow& minimap;
  // The in-game yes/no question; its answer goes to the game state's one
  // pending confirmation.
  ui_component::game::ConfirmDialog& confirm_dialog;
  // The one right-click menu; opening it replaces what it showed.
  ui_component::game::ContextMenu& context_menu;
  // The hotkey bar's slots and how many rows it shows.
  game::hotkey::HotkeyBar& hotkey_bar;
  // Offers the cart types to choose from, each with its preview.
  ui_component::game::CartSelectWindow& cart_select;
  // The windows skip the item-amount prompt.
  bool& no_item_amount_question;

  // Windows that hold a click into the world back, and the text prompt of
  // the ground skills that write a text (a new one replaces an open one).
  ui_component::game::NpcDialogWindow& npc_dialog;
  ui_component::game::NpcShopWindow& npc_shop;
  std::optional<ui_component::game::SkillTalkboxDialog>& skill_talkbox;
  // The key configuration window (waiting for a key takes every key).
  ui_component::game::HotkeyConfigWindow& hotkey_config;

  // The other windows reached by window id.
  ui_component::game::StorageWindow& storage;
  ui_component::game::MailboxWindow& mailbox;
  ui_component::game::ReadMailWindow& read_mail;
  ui_component::game::MakeItemWindow& make_item;
  ui_component::game::VendingShopWindow& vending_shop;
  ui_component::game::VendingSetupWindow& vending_setup;
  ui_component::game::MyShopWindow& my_shop;
  ui_component::game::PartyHelperWindow& party_helper;
  ui_component::game::EmblemPickerWindow& emblem_picker;
  ui_component::game::HomunSkillWindow& homun_skill;
  ui_component::game::MercenarySkillWindow& mercenary_skill;
  ui_component::game::BookWindow& book;
  ui_component::game::MonsterInfoWindow& monster_info;
  ui_component::game::CompanionAiConfigWindow& companion_ai_config;
  ui_component::game::ChatRoomMemberWindow& chat_room_member;
  ui_component::game::QuestDetailWindow& quest_detail;
  // The other windows the assembly builds by name.
  ui_component::game::WarpListWindow& warp_list;
  ui_component::game::ItemListSelectionWindow& item_list_selection;
  ui_component::game::ItemInfoWindow& item_info;
  ui_component::game::ItemPickupNotification& item_pickup;
  ui_component::game::LevelUpNotificationWindow& level_up;
  ui_component::game::HotkeyBarWindow& hotkey_bar_window;
  ui_component::game::StatusIconBarWindow& status_icon_bar;
  ui_component::game::SystemMenu& system_menu;

  // The transient dialogs, each present while it shows.
  std::optional<ui_component::game::DropQuantityDialog>& drop_quantity;
  std::optional<ui_component::game::GuildExpelDialog>& guild_expel;
  std::optional<ui_component::game::CardInsertDialog>& card_insert;

  EscapeState& escape;
  // Whether the drop-quantity dialog's bitmaps were loaded: the look of the
  // drop-quantity, guild-expel and skill talk-box dialogs.
  bool& drop_quantity_textures;
  // Whether the card-insert dialog's bitmaps were loaded.
  bool& card_insert_textures;
  // Frame time (seconds) of the last in-game frame that advanced the toasts
  // and the banner; none before the first.
  std::optional<float>& overlay_time;
};

}  // namespace kelvanor::client_core::ui
