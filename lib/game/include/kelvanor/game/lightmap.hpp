// The light that falls on unit and floor-item sprites: the ground's 8 × 8
// per-tile lightmaps joined into one texture for the whole map, sampled at a
// position in walkability cells.
//
// Owns: `ActorLightmap`, immutable once built. Lookups allocate nothing and
// may run on any thread.
// Failure: `build` gives none for a ground without usable lightmaps, and for
// one whose texture would pass the allocation cap (with one warning); a
// lookup off the grid or on a masked cell gives the neutral (1, 1, 1).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::formats::gnd {
struct GndFile;
}  // namespace kelvanor::formats::gnd
namespace kelvanor::formats::gat {
struct GatFile;
}  // namespace kelvanor::formats::gat

namespace kelvanor::game::lightmap {

using LightFactors = std::array<float, 3>;

class ActorLightmap {
 public:
  // Texels one ground tile spans: its 8 × 8 lightmap overlaps the next by one.
  static constexpr std::uint64_t kTileTexels = 7;
  // Intensity and colour together may not ask for more than this.
  static constexpr std::uint64_t kMaxBytes = 256ull << 20;

  [[nodiscard]] static std::optional<ActorLightmap> build(const formats::gnd::GndFile& gnd,
                                                          const formats::gat::GatFile& gat);

  // The light at a fractional cell position (the middle of cell (3, 5) is
  // (3.5, 5.5)): red, green and blue factors, none above 1.
  [[nodiscard]] LightFactors intensity_at_pos(float x, float y) const;
  // The light in the middle of a cell.
  [[nodiscard]] LightFactors intensity_at(std::int32_t x, std::int32_t y) const;

  [[nodiscard]] std::uint64_t texel_width() const { return texel_width_; }
  [[nodiscard]] std::uint64_t texel_height() const { return texel_height_; }
  // Raw texels and mask flags, for inspection; the arguments must be in range.
  [[nodiscard]] std::uint8_t intensity(std::uint64_t column, std::uint64_t row) const {
    return texels_[row * texel_width_ + column][0];
  }
  [[nodiscard]] std::array<std::uint8_t, 3> color(std::uint64_t column, std::uint64_t row) const {
    const auto& texel = texels_[row * texel_width_ + column];
    return {texel[1], texel[2], texel[3]};
  }
  [[nodiscard]] bool lit(std::int32_t cell_x, std::int32_t cell_y) const {
    return ground_mask_[static_cast<std::size_t>(cell_y) * static_cast<std::size_t>(gat_width_) +
                        static_cast<std::size_t>(cell_x)] != 0;
  }

 private:
  // 1 where the walkability cell lies on (or under) the ground surface.
  std::vector<std::uint8_t> ground_mask_;
  // Per texel the intensity (255 where no lightmap wrote) and the colour in
  // the lightmaps' channel order (0 where none wrote), side by side so that
  // a lookup touches one place per texel.
  std::vector<std::array<std::uint8_t, 4>> texels_;
  std::uint64_t texel_width_ = 0;
  std::uint64_t texel_height_ = 0;
  std::int32_t gat_width_ = 0;
  std::int32_t gat_height_ = 0;
};

}  // namespace kelvanor::game::lightmap
