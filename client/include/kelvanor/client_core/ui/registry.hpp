// The window registry: the window ids of the in-game windows built every
// frame, each with the accessor that reaches its window of the window set,
// in the order windows not yet stacked are built and the keyboard is asked
// for; and the build of one registry window. The vending setup window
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

#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::client_core::ui {

// Reaches one member of the window set.
using WindowAccessor = ui_component::InGameWindow* (*)(Windows&);

struct RegistryEntry {
  std::uint32_t id = 0;
  WindowAccessor accessor = nullptr;  // null for the side window 4900
};

// The registry's entries in their order; defined with the window objects'
// table, each window's id taken from its type (`kId`).
extern const std::span<const RegistryEntry> REGISTRY;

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
