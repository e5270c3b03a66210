// The equipment window. This form holds the open and collapsed flags that
// the saved layout restores and captures; the slots and the player preview
// join it with the window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

namespace kelvanor::ui_component::game {

struct EquipmentWindow {
  bool open = false;
  bool collapsed = false;
  // Sprite previews the client core draws among the window's calls: the
  // player and its cart, at these screen points, inserted where the frame's
  // window calls numbered `preview_index` when the window drew.
  std::optional<std::array<float, 2>> player_preview;
  std::optional<std::array<float, 2>> cart_preview;
  std::optional<std::size_t> preview_index;
};

}  // namespace kelvanor::ui_component::game
