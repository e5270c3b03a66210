// Points and rectangles of the interface, in logical pixels with y downward.
//
// Threads: plain values; any thread.
// Failure: nothing here fails.
#pragma once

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
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace kelvanor::ui_core
