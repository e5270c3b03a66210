// The pure arithmetic of the font atlas: the picture's side, the packing of
// glyph rectangles into rows, and the coverage-to-alpha curve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::renderer::font_atlas_layout {

// One atlas entry as the packer sees it: an outline's pixel bounds, or no
// outline (a space), which takes no room.
struct Extent {
  bool outline = false;
  std::uint64_t width = 0;
  std::uint64_t height = 0;
};

// The picture side for the entries, before any cap: a power of two that
// gives the rectangles (each with a one-texel gap) about 1.5 times their
// area, at least 64, and wider than the widest rectangle.
[[nodiscard]] std::uint64_t picture_side(std::span<const Extent> entries);

// The coverage bytes a build keeps of the glyphs it has drawn before they
// are placed (far beyond a whole Korean set at interface sizes); glyphs
// past it are drawn again once placed.
inline constexpr std::size_t kKeptCoverageBytes = std::size_t{32} << 20;

enum class Placement : std::uint8_t { NoOutline, Placed, Dropped };

struct Packed {
  Placement placement = Placement::Dropped;
  std::uint64_t x = 0;
  std::uint64_t y = 0;
};

// Rows filled left to right in list order; once an entry does not fit below
// the last row, it and every later entry are dropped.
[[nodiscard]] std::vector<Packed> pack_rows(std::span<const Extent> entries, std::uint64_t side);

// The alpha of a texel with coverage `coverage` (0..255): the coverage
// c = coverage / 255 eased by 2c − c², truncated to 0..255.
[[nodiscard]] std::uint8_t coverage_to_alpha(std::uint8_t coverage);

}  // namespace kelvanor::renderer::font_atlas_layout
