// The window registry: the forty window ids of the in-game windows built
// every frame, each with the accessor that reaches its member of the window
// set, in the order windows not yet stacked are built and the keyboard is
// asked for; and the build of one registry window. The vending setup window
// is reached twice: by its own id for its main view and by 4900, which has
// no accessor, for its side window of the cart items available for the
// shop.
//
// Threads: main thread only. Failure: nothing fails; an id not in the table
// builds nothing.
#pragma once

#include <kelvanor/client_core/ui/windows.hpp>
#include <kelvanor/game/event.hpp>
#include <kelvanor/ui_component/window.hpp>
#include <kelvanor/ui_component/window_data.hpp>
#include <kelvanor/ui_core/frame.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace kelvanor::client_core::ui {

// Reaches one member of the window set.
using WindowAccessor = ui_component::InGameWindow* (*)(Windows&);

struct RegistryEntry {
  std::uint32_t id = 0;
  WindowAccessor accessor = nullptr;  // null for the side window 4900
};

namespace registry_detail {
template <auto Member>
constexpr WindowAccessor member_accessor() {
  return [](Windows& windows) -> ui_component::InGameWindow* { return &(windows.*Member); };
}
}  // namespace registry_detail

inline constexpr std::array<RegistryEntry, 40> REGISTRY = [] {
  using registry_detail::member_accessor;
  namespace id = window_id;
  return std::array<RegistryEntry, 40>{{
      {id::kBasicInfo, member_accessor<&Windows::basic_info>()},
      {id::kChat, member_accessor<&Windows::chat>()},
      {id::kInventory, member_accessor<&Windows::inventory>()},
      {id::kCart, member_accessor<&Windows::cart>()},
      {id::kStorage, member_accessor<&Windows::storage>()},
      {id::kStoragePassword, member_accessor<&Windows::storage_password>()},
      {id::kTrade, member_accessor<&Windows::trade>()},
      {id::kMailbox, member_accessor<&Windows::mailbox>()},
      {id::kReadMail, member_accessor<&Windows::read_mail>()},
      {id::kCartSelect, member_accessor<&Windows::cart_select>()},
      {id::kMakeItem, member_accessor<&Windows::make_item>()},
      {id::kVendingShop, member_accessor<&Windows::vending_shop>()},
      {id::kVendingSetup, member_accessor<&Windows::vending_setup>()},
      {id::kVendingAvailable, nullptr},
      {id::kMyShop, member_accessor<&Windows::my_shop>()},
      {id::kEquipment, member_accessor<&Windows::equipment>()},
      {id::kSkillTree, member_accessor<&Windows::skill_tree>()},
      {id::kStatus, member_accessor<&Windows::status>()},
      {id::kPartyFriends, member_accessor<&Windows::party_friends>()},
      {id::kGuild, member_accessor<&Windows::guild>()},
      {id::kEmblemPicker, member_accessor<&Windows::emblem_picker>()},
      {id::kPartyHelper, member_accessor<&Windows::party_helper>()},
      {id::kHomunculus, member_accessor<&Windows::homunculus>()},
      {id::kMercenary, member_accessor<&Windows::mercenary>()},
      {id::kPet, member_accessor<&Windows::pet>()},
      {id::kMercenarySkill, member_accessor<&Windows::mercenary_skill>()},
      {id::kHomunSkill, member_accessor<&Windows::homun_skill>()},
      {id::kBook, member_accessor<&Windows::book>()},
      {id::kMonsterInfo, member_accessor<&Windows::monster_info>()},
      {id::kSoundOptions, member_accessor<&Windows::sound_options>()},
      {id::kGraphicOptions, member_accessor<&Windows::graphic_options>()},
      {id::kHotkeyConfig, member_accessor<&Windows::hotkey_config>()},
      {id::kCompanionAiConfig, member_accessor<&Windows::companion_ai_config>()},
      {id::kChatRoomCreate, member_accessor<&Windows::chat_room_create>()},
      {id::kChatRoomMember, member_accessor<&Windows::chat_room_member>()},
      {id::kEmotion, member_accessor<&Windows::emotion>()},
      {id::kShortcutList, member_accessor<&Windows::shortcut_list>()},
      {id::kQuest, member_accessor<&Windows::quest>()},
      {id::kQuestDetail, member_accessor<&Windows::quest_detail>()},
      {id::kWorldMap, member_accessor<&Windows::world_map>()},
  }};
}();

// The entry of `id`; null when the table has none.
[[nodiscard]] const RegistryEntry* find_registry_entry(std::uint32_t id);
// The accessor of `id`; null for 4900 and for an id not in the table.
[[nodiscard]] WindowAccessor registry_lookup(std::uint32_t id);

namespace in_game {

// Builds the registry window `id` into the frame and appends its intents,
// in their order, to `intents`: the member's `build`, or for 4900 the
// vending setup window's side window. An unknown id does nothing.
void dispatch_window(Windows& windows, std::uint32_t id, ui_core::UiFrame& frame,
                     const ui_component::WindowData& data,
                     std::vector<::kelvanor::game::event::GameEvent>& intents);

}  // namespace in_game

}  // namespace kelvanor::client_core::ui
