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

}  // namespace kelvanor::ui_core
