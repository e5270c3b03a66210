// The launcher's buttons and error text as a player sees them in a capture
// of its window. Test-only.
#pragma once

#include <kelvanor/test_support/x_display.hpp>

#include <ostream>
#include <vector>

namespace merovance::testing {

// A rectangle in window pixels, from the top-left corner.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  [[nodiscard]] int center_x() const { return x + width / 2; }
  [[nodiscard]] int center_y() const { return y + height / 2; }
  [[nodiscard]] int bottom() const { return y + height; }
  bool operator==(const Rect&) const = default;
  // As a failed expectation shows it.
  friend void PrintTo(const Rect& rect, std::ostream* out) {
    *out << rect.width << "x" << rect.height << " at (" << rect.x << ", " << rect.y << ")";
  }
};

// The launcher's buttons in a capture, left to right: the regions filled
// with the button colour, as drawn or under the pointer.
[[nodiscard]] std::vector<Rect> find_buttons(const kelvanor::test_support::Capture& capture);

// Whether `button` is drawn in the fill it takes under the pointer.
[[nodiscard]] bool hovered(const kelvanor::test_support::Capture& capture, const Rect& button);

// Whether the frame of the keyboard's focus is drawn around `button`: its
// colour a few pixels outside the button, above and below it.
[[nodiscard]] bool focus_drawn(const kelvanor::test_support::Capture& capture, const Rect& button);

// Whether glyphs of the error's colour stand in the rows above `bottom`.
[[nodiscard]] bool shows_error_text(const kelvanor::test_support::Capture& capture, int bottom);

// Whether the error region scrolls.
[[nodiscard]] bool scrolls(const kelvanor::test_support::Capture& capture);

}  // namespace merovance::testing
