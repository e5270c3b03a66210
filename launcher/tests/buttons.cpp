#include "buttons.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <utility>

namespace merovance::testing {
namespace {

using kelvanor::test_support::Capture;
using kelvanor::test_support::colors_close;
using kelvanor::test_support::Rgba;

// The toolkit's button fill over the panel, and the fill under the pointer.
constexpr Rgba kButton{33, 70, 112, 255};
constexpr Rgba kButtonHovered{57, 92, 70, 255};

// The toolkit's colour for the keyboard's focus.
constexpr Rgba kFocus{66, 150, 250, 255};

constexpr Rgba kPanel{11, 17, 20, 255};
// The error region's scroll bar background over the panel: darker than the
// panel, which nothing else draws.
constexpr Rgba kScrollBar{8, 11, 12, 255};

bool is_button(Rgba pixel) {
  return colors_close(pixel, kButton) || colors_close(pixel, kButtonHovered);
}

}  // namespace

bool hovered(const Capture& capture, const Rect& button) {
  // Inside the corner, clear of the caption's glyphs.
  return colors_close(capture.at(button.x + 3, button.y + 3), kButtonHovered);
}

std::vector<Rect> find_buttons(const Capture& capture) {
  // The bounding boxes of the regions of button pixels that touch (the
  // caption's glyphs make holes in a button, not gaps around it).
  std::vector<bool> seen(static_cast<std::size_t>(capture.width) * capture.height, false);
  std::vector<Rect> buttons;
  std::vector<std::pair<int, int>> pending;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const auto index = static_cast<std::size_t>(y) * capture.width + x;
      if (seen[index] || !is_button(capture.at(x, y))) continue;
      int left = x;
      int right = x;
      int top = y;
      int bottom = y;
      seen[index] = true;
      pending.assign({{x, y}});
      while (!pending.empty()) {
        const auto [px, py] = pending.back();
        pending.pop_back();
        left = std::min(left, px);
        right = std::max(right, px);
        top = std::min(top, py);
        bottom = std::max(bottom, py);
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = px + dx;
          const int ny = py + dy;
          if (nx < 0 || ny < 0 || nx >= capture.width || ny >= capture.height) continue;
          const auto next = static_cast<std::size_t>(ny) * capture.width + nx;
          if (seen[next] || !is_button(capture.at(nx, ny))) continue;
          seen[next] = true;
          pending.emplace_back(nx, ny);
        }
      }
      // Stray pixels of the colour in anti-aliased edges are no button.
      if (right - left >= 20 && bottom - top >= 10) {
        buttons.push_back(Rect{left, top, right - left + 1, bottom - top + 1});
      }
    }
  }
  std::sort(buttons.begin(), buttons.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
  return buttons;
}

bool focus_drawn(const Capture& capture, const Rect& button) {
  return capture.any_in(button.x, button.y - 5, button.width, 4, kFocus, 12) &&
         capture.any_in(button.x, button.bottom() + 1, button.width, 4, kFocus, 12);
}

// Pixels of the error's colour, rgb(255, 145, 135), over the panel, at least
// two-thirds covered (small glyphs rarely cover a pixel whole).
bool shows_error_text(const Capture& capture, int bottom) {
  for (int y = 0; y < std::min(bottom, capture.height); ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const Rgba p = capture.at(x, y);
      const double cover = (p.r - kPanel.r) / (255.0 - kPanel.r);
      if (cover < 0.66) continue;
      const auto mixed = [&](int panel, int text) {
        return static_cast<int>(panel + cover * (text - panel) + 0.5);
      };
      if (std::abs(p.g - mixed(kPanel.g, 145)) <= 3 && std::abs(p.b - mixed(kPanel.b, 135)) <= 3) {
        return true;
      }
    }
  }
  return false;
}

bool scrolls(const Capture& capture) {
  return capture.any_in(0, 0, capture.width, capture.height, kScrollBar, 1);
}

}  // namespace merovance::testing
