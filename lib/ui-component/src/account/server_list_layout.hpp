// The layout both server lists share: arrow keys, the window sized by its
// rows, the highlighted rows with a text on each side, "OK" and a second
// button centred below. The windows turn what happened into their own
// events.
#pragma once

#include <kelvanor/ui_core/frame.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kelvanor::ui_component::account::server_list_layout {

struct Ids {
  ui_core::WidgetId window = 0;
  ui_core::WidgetId ok = 0;
  ui_core::WidgetId second = 0;
  ui_core::WidgetId first_row = 0;
};

struct Row {
  std::string_view left;
  std::string right;
};

// What the player did this frame, besides moving the selection.
struct Outcome {
  bool ok_clicked = false;
  bool second_clicked = false;
  bool enter = false;
  bool escape = false;
};

// The window height for `rows` rows: a 30-pixel title band, 17 per row, an
// 8-pixel gap, the 20-pixel buttons and an 8-pixel margin.
[[nodiscard]] float window_height(std::size_t rows);

// Moves `selection` by the arrow keys and by row clicks, draws the list and
// reports the buttons and keys.
Outcome build(ui_core::UiFrame& frame, const Ids& ids, std::string_view second_caption,
              std::span<const Row> rows, std::optional<std::size_t>& selection);

}  // namespace kelvanor::ui_component::account::server_list_layout
