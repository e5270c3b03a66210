#include <kelvanor/client_core/ui/registry.hpp>

#include <algorithm>
#include <iterator>

namespace kelvanor::client_core::ui {

const RegistryEntry* find_registry_entry(std::uint32_t id) {
  const auto* it = std::ranges::find(REGISTRY, id, &RegistryEntry::id);
  return it == REGISTRY.end() ? nullptr : it;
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
