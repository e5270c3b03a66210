// What the tests that run the real program read off a capture of its
// window: colours (an opaque one, a patchwork ground cell's), the box of
// the pixels that show a colour, how many pixels of a region pass a test,
// and how many changed between two captures. Test-only.
#pragma once

#include <kelvanor/test_support/x_display.hpp>

#include "support/map_archive.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::client_core::testing {

inline test_support::Rgba rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return {r, g, b, 255};
}

// The colour ground cell (x, y) of the patchwork map is drawn in.
inline test_support::Rgba patch(int x, int y) {
  const auto c = patch_color(x, y);
  return rgb(c[0], c[1], c[2]);
}

// A rectangle of the window, in window pixels: left, top, right and bottom
// (the last two inside it).
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  [[nodiscard]] int centre_x() const { return (left + right) / 2; }
  [[nodiscard]] int centre_y() const { return (top + bottom) / 2; }
  [[nodiscard]] int width() const { return right - left + 1; }
  [[nodiscard]] int height() const { return bottom - top + 1; }
};

// The box clipped to the window; the whole window when none is given.
inline PixelBox clipped(const test_support::Capture& c, std::optional<PixelBox> within) {
  const PixelBox all{0, 0, c.width - 1, c.height - 1};
  const PixelBox b = within.value_or(all);
  return {std::max(b.left, 0), std::max(b.top, 0), std::min(b.right, all.right),
          std::min(b.bottom, all.bottom)};
}

// The smallest box holding every pixel (of `within`, when given) for which
// `shows` holds; none when no pixel does.
template <class Shows>
std::optional<PixelBox> box_of(const test_support::Capture& c, Shows shows,
                               std::optional<PixelBox> within = std::nullopt) {
  const auto area = clipped(c, within);
  std::optional<PixelBox> out;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (!shows(c.at(x, y))) continue;
      if (!out) out = PixelBox{x, y, x, y};
      auto& b = *out;
      b = {std::min(b.left, x), std::min(b.top, y), std::max(b.right, x), std::max(b.bottom, y)};
    }
  }
  return out;
}

// The box of every pixel within 2 of `color`.
inline std::optional<PixelBox> box_of(const test_support::Capture& c, test_support::Rgba color) {
  return box_of(c, [&](test_support::Rgba p) { return test_support::colors_close(p, color, 2); });
}

// How many pixels of the box (clipped to the window; the whole window when
// none is given) `counts` holds for.
template <class Counts>
int pixels_where(const test_support::Capture& c, Counts counts,
                 std::optional<PixelBox> within = std::nullopt) {
  const auto b = clipped(c, within);
  int n = 0;
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) n += counts(c.at(x, y)) ? 1 : 0;
  }
  return n;
}

// How many pixels of the box (the whole window when none is given) are
// within `tolerance` of `color` in every channel.
inline int pixels_of(const test_support::Capture& c, test_support::Rgba color, int tolerance = 2,
                     std::optional<PixelBox> within = std::nullopt) {
  return pixels_where(
      c, [&](test_support::Rgba p) { return test_support::colors_close(p, color, tolerance); },
      within);
}

// How many pixels of the window show a damage number's red: a blow on the
// player rises in red digits.
inline int damage_red_pixels(const test_support::Capture& c) {
  return pixels_where(c, [](test_support::Rgba p) { return p.r > 150 && p.g < 60 && p.b < 60; });
}

// An NPC's text window in its texture-less look: the drawn frame, 280 wide
// at (200, 100), its grey-blue edge down both sides.
inline bool npc_text_shown(const test_support::Capture& c) {
  const auto edge_at = [&](int x, int y) {
    return test_support::colors_close(c.at(x, y), rgb(128, 128, 153), 6);
  };
  return edge_at(200, 160) && edge_at(479, 160);
}

// The rows of the box in which some pixel passes `ink`, counted as bands:
// runs of such rows with no gap between them (one band a line of text).
template <class Ink>
int ink_bands(const test_support::Capture& c, Ink ink, const PixelBox& within) {
  const auto b = clipped(c, within);
  int bands = 0;
  bool in_band = false;
  for (int y = b.top; y <= b.bottom; ++y) {
    bool row = false;
    for (int x = b.left; x <= b.right && !row; ++x) row = ink(c.at(x, y));
    if (row && !in_band) ++bands;
    in_band = row;
  }
  return bands;
}

// How many pixels of the box (clipped to the window) differ between two
// captures of one window by more than `tolerance` in some channel.
inline int pixels_changed(const test_support::Capture& before, const test_support::Capture& after,
                          const PixelBox& within, int tolerance = 8) {
  const auto b = clipped(after, within);
  int n = 0;
  for (int y = b.top; y <= b.bottom; ++y) {
    for (int x = b.left; x <= b.right; ++x) {
      n += test_support::colors_close(before.at(x, y), after.at(x, y), tolerance) ? 0 : 1;
    }
  }
  return n;
}

}  // namespace kelvanor::client_core::testing
