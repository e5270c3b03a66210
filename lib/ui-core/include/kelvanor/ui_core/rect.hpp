// Points and rectangles of the interface, in logical pixels with y downward.
//
// Threads: plain values; any thread.
// Failure: nothing here fails.
#pragma once

#include <cstddef>
#include <vector>

namespace kelvanor::ui_core {

struct Vec2 {
  float x = 0.0F;
  float y = 0.0F;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

// A rectangle; a point is inside when it lies on or between all four edges,
// the rule of every hit test of the toolkit.
struct Rect {
  float x = 0.0F;
  float y = 0.0F;
  float width = 0.0F;
  float height = 0.0F;

  [[nodiscard]] constexpr bool contains(Vec2 p) const {
    return x <= p.x && p.x <= x + width && y <= p.y && p.y <= y + height;
  }
  // A row of `count` buttons of `button_width` x `button_height` along the
  // bottom-right of the rectangle, `gap` apart: button 0 ends `right_margin`
  // from the right edge, each next one lies to its left; all end
  // `bottom_margin` above the bottom edge.
  [[nodiscard]] std::vector<Rect> buttons_bottom_right(std::size_t count, float button_width,
                                                       float button_height, float bottom_margin,
                                                       float right_margin, float gap) const {
    std::vector<Rect> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      out.push_back(
          {x + width - right_margin - static_cast<float>(i) * (button_width + gap) - button_width,
           y + height - bottom_margin - button_height, button_width, button_height});
    }
    return out;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kelvanor::ui_core
