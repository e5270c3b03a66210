// The cart-select window. This form holds what the client core draws in it:
// one cart preview per offered cart type; the choices join it with the
// window itself.
//
// Threads: main thread only. Failure: nothing fails.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace kelvanor::ui_component::game {

struct CartSelectWindow {
  bool open = false;
  // Per offered cart type the screen point of its preview.
  std::vector<std::pair<std::uint8_t, std::array<float, 2>>> previews;
  // The count of the frame's window calls when the window drew.
  std::optional<std::size_t> preview_index;
};

}  // namespace kelvanor::ui_component::game
