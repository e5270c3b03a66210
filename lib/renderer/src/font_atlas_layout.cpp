#include "font_atlas_layout.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelvanor::renderer::font_atlas_layout {

std::uint64_t picture_side(std::span<const Extent> entries) {
  constexpr std::uint64_t kMinSide = 64;
  std::uint64_t widest = 1;  // of w + 1
  double area = 0.0;
  bool any = false;
  for (const auto& e : entries) {
    if (!e.outline) continue;
    any = true;
    widest = std::max(widest, e.width + 1);
    area += static_cast<double>(e.width + 1) * static_cast<double>(e.height + 1);
  }
  const double side = std::ceil(std::sqrt(1.5 * area));
  std::uint64_t s = kMinSide;
  if (any && side >= 2.0) {
    // Far beyond any cap the caller applies; keeps the power of two in range.
    const double bounded = std::min(side, 0x1p62);
    s = std::max(std::bit_ceil(static_cast<std::uint64_t>(bounded)), kMinSide);
  }
  if (s < widest + 1) s = std::bit_ceil(std::min<std::uint64_t>(widest, 1ULL << 62) + 1);
  return s;
}

std::vector<Packed> pack_rows(std::span<const Extent> entries, std::uint64_t side) {
  std::vector<Packed> out(entries.size());
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  std::uint64_t row = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& e = entries[i];
    if (!e.outline) {
      out[i].placement = Placement::NoOutline;
      continue;
    }
    bool new_row = false;
    if (x + e.width + 1 > side) {
      x = 0;
      y += row + 1;
      new_row = true;
    }
    if (y + e.height + 1 > side) {
      // Everything from here on stays Dropped.
      for (std::size_t j = i; j < entries.size(); ++j) out[j].placement = Placement::Dropped;
      break;
    }
    out[i] = {Placement::Placed, x, y};
    row = new_row ? e.height : std::max(row, e.height);
    x += e.width + 1;
  }
  return out;
}

std::uint8_t coverage_to_alpha(std::uint8_t coverage) {
  const float c = static_cast<float>(coverage) / 255.0F;
  const float eased = std::clamp((2.0F * c - c * c) * 255.0F, 0.0F, 255.0F);
  return static_cast<std::uint8_t>(eased);
}

}  // namespace kelvanor::renderer::font_atlas_layout
