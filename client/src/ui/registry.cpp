#include <kelvanor/client_core/ui/registry.hpp>
#include "ui/window_objects.hpp"

#include <algorithm>
#include <array>
#include <iterator>

namespace kelvanor::client_core::ui {

namespace {

// The entry of one window object: its id is its type's.
template <auto Member>
constexpr RegistryEntry registry_row() {
  using Window = std::remove_reference_t<decltype(std::declval<WindowObjects&>().*Member)>;
  return {Window::kId, [](Windows& windows) -> ui_component::InGameWindow* {
            return &(windows.objects().*Member);
          }};
}

// In the order windows not yet stacked are built and the keyboard is asked
// for.
constexpr auto kRegistryEntries = std::to_array<RegistryEntry>({
    registry_row<&WindowObjects::basic_info>(),
    registry_row<&WindowObjects::chat>(),
    registry_row<&WindowObjects::inventory>(),
    registry_row<&WindowObjects::cart>(),
    registry_row<&WindowObjects::storage>(),
    registry_row<&WindowObjects::storage_password>(),
    registry_row<&WindowObjects::trade>(),
    registry_row<&WindowObjects::mailbox>(),
    registry_row<&WindowObjects::read_mail>(),
    registry_row<&WindowObjects::cart_select>(),
    registry_row<&WindowObjects::make_item>(),
    registry_row<&WindowObjects::vending_shop>(),
    registry_row<&WindowObjects::vending_setup>(),
    {ui_component::game::VendingSetupWindow::kAvailableId, nullptr},
    registry_row<&WindowObjects::my_shop>(),
    registry_row<&WindowObjects::equipment>(),
    registry_row<&WindowObjects::skill_tree>(),
    registry_row<&WindowObjects::status>(),
    registry_row<&WindowObjects::party_friends>(),
    registry_row<&WindowObjects::guild>(),
    registry_row<&WindowObjects::emblem_picker>(),
    registry_row<&WindowObjects::party_helper>(),
    registry_row<&WindowObjects::homunculus>(),
    registry_row<&WindowObjects::mercenary>(),
    registry_row<&WindowObjects::pet>(),
    registry_row<&WindowObjects::mercenary_skill>(),
    registry_row<&WindowObjects::homun_skill>(),
    registry_row<&WindowObjects::book>(),
    registry_row<&WindowObjects::monster_info>(),
    registry_row<&WindowObjects::sound_options>(),
    registry_row<&WindowObjects::graphic_options>(),
    registry_row<&WindowObjects::hotkey_config>(),
    registry_row<&WindowObjects::companion_ai_config>(),
    registry_row<&WindowObjects::chat_room_create>(),
    registry_row<&WindowObjects::chat_room_member>(),
    registry_row<&WindowObjects::emotion>(),
    registry_row<&WindowObjects::shortcut_list>(),
    registry_row<&WindowObjects::quest>(),
    registry_row<&WindowObjects::quest_detail>(),
    registry_row<&WindowObjects::world_map>(),
});

}  // namespace

constinit const std::span<const RegistryEntry> REGISTRY{kRegistryEntries};

const RegistryEntry* find_registry_entry(std::uint32_t id) {
  const auto it = std::ranges::find(REGISTRY, id, &RegistryEntry::id);
  return it == REGISTRY.end() ? nullptr : &*it;
}

WindowAccessor registry_lookup(std::uint32_t id) {
  const auto* entry = find_registry_entry(id);
  return entry == nullptr ? nullptr : entry->accessor;
}

namespace in_game {

void dispatch_window(Windows& windows, std::uint32_t id, ui_core::UiFrame& frame,
                     const ui_component::WindowData& data,
                     std::vector<::kelvanor::game::event::GameEvent>& intents) {
  const auto* entry = find_registry_entry(id);
  if (entry == nullptr) return;
  auto built = entry->accessor != nullptr ? entry->accessor(windows)->build(frame, data)
                                          : windows.vending_setup.build_available(frame, data);
  std::ranges::move(built, std::back_inserter(intents));
}

}  // namespace in_game

}  // namespace kelvanor::client_core::ui
