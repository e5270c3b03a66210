// The closed select box with its arrow, and its opened option list drawn
// over the owner window as a pop-up. A click on the box opens or closes the
// list; choosing an option closes it. The click that opened the list is
// never taken as a choice, even when the list opens under the pointer.
//
// Threads: main thread only.
// Failure: nothing fails; a disabled box ignores clicks (an open list stays
// open).
#pragma once

#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::ui_component::helper {

struct DropdownResponse {
  bool clicked = false;               // the box was clicked (and is enabled)
  std::optional<ui_core::Rect> list;  // where the open list goes
};

struct Dropdown {
  // The box at `box` showing `label`; the list of `count` rows opens below
  // it, or above when it would pass the bottom of `bounds` (the owner
  // window).
  DropdownResponse show(ui_core::UiFrame& frame, std::uint32_t id, const ui_core::Rect& box,
                        std::string_view label, std::size_t count, const ui_core::Rect& bounds,
                        bool disabled);
  // The open list at `list` (rows use first_id, first_id + 1, ...); the
  // option chosen this frame.
  std::optional<std::size_t> show_overlay(ui_core::UiFrame& frame, const ui_core::Rect& list,
                                          std::uint32_t first_id,
                                          std::span<const std::string> options);

  bool open = false;
  // Set when a click opened the list; the owner clears it at the start of
  // each of its builds.
  bool just_opened = false;
};

}  // namespace kelvanor::ui_component::helper
