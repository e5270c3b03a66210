// The vertical scrollbar of the game's lists, 13 pixels wide: arrows at
// both ends, a track, and a thumb sized by the visible share of the rows.
// The list keeps its first visible row and passes it in every frame; the
// bar draws itself, reads the wheel, the arrows, the thumb drag and page
// clicks, and returns the new first row. Only the thumb drag is kept, in the
// frame's state cache.
//
// Threads: main thread only.
// Failure: nothing fails; the first row is always clamped to 0..max_first,
// a list that fits draws no bar.
#pragma once

#include <kelvanor/ui_core/draw.hpp>
#include <kelvanor/ui_core/frame.hpp>
#include <kelvanor/ui_core/rect.hpp>

#include <cstddef>
#include <span>
#include <string_view>

namespace kelvanor::ui_component::helper {

// The widget ids a list gives its bar.
struct ScrollbarIds {
  ui_core::WidgetId up = 0;
  ui_core::WidgetId down = 0;
  ui_core::WidgetId thumb = 0;  // the drag record's id
};

// Under the thumb id: the drag of the thumb.
struct ScrollThumbState {
  float start_y = 0.0F;      // pointer y when the drag began
  float start_first = 0.0F;  // the first row then
  bool dragging = false;
};

namespace scrollbar {

inline constexpr float kWidth = 13.0F;

// The bar at (x, y), `height` high, for a list showing `visible` rows from
// `first` (at most `max_first`); the wheel counts over `wheel_area` first,
// then over the bar. Returns the new first row.
[[nodiscard]] std::size_t scrollbar(ui_core::UiFrame& frame, const ScrollbarIds& ids,
                                    std::size_t first, std::size_t visible, std::size_t max_first,
                                    const ui_core::Rect& wheel_area, float x, float y,
                                    float height);
// One textured quad (x, y, 13, height) of the picture.
void blit(ui_core::UiFrame& frame, float x, float y, float height, std::string_view path);
// One flat quad.
void fill(ui_core::UiFrame& frame, float x, float y, float width, float height,
          const ui_core::Color& color);
// Up arrow, down arrow, track, then the thumb's top, middle and bottom.
[[nodiscard]] std::span<const std::string_view> grf_texture_paths();

}  // namespace scrollbar

}  // namespace kelvanor::ui_component::helper
