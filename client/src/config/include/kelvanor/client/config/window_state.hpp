// The saved window layout, the "window_state" section of the settings file:
// per window id its position and whether it was open and collapsed, and the
// merge of the live layout into it before a save.
//
// Owns: `WindowStateEntry`, `WindowState`, `window_events::merge_window_state`.
// Main thread, inside the settings record. Reading fails only through the
// settings reader (a window id that is not an unsigned 32-bit decimal
// number, a position that is not exactly two numbers).
#pragma once

#include <kelvanor/common/json_record.hpp>

#include <array>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace kelvanor::client::config {

struct WindowStateEntry {
  // Top-left corner in interface pixels.
  std::array<float, 2> position{};
  // Kept only for the inventory (800), equipment (900), skill tree (1200)
  // and chat window (300).
  bool open = false;
  bool collapsed = false;

  friend bool operator==(const WindowStateEntry&, const WindowStateEntry&) = default;
};

// Window id to entry; of a repeated id in the file the later entry is kept.
using WindowState = std::unordered_map<std::uint32_t, WindowStateEntry>;

constexpr auto json_record(std::type_identity<WindowStateEntry>) {
  using namespace kelvanor::common::json;
  using R = WindowStateEntry;
  return record<R>("WindowStateEntry", field("position", &R::position), field("open", &R::open),
                   field("collapsed", &R::collapsed));
}

namespace window_events {

using WindowPositions = std::unordered_map<std::uint32_t, std::array<float, 2>>;
// Per window id: (open, collapsed).
using WindowFlags = std::unordered_map<std::uint32_t, std::pair<bool, bool>>;

// Stores every collected position with the window's collected flags (false
// and false when it has none), replacing the entry there; entries of windows
// without a collected position stay as they are.
void merge_window_state(WindowState& state, const WindowPositions& positions,
                        const WindowFlags& flags);

}  // namespace window_events

}  // namespace kelvanor::client::config
