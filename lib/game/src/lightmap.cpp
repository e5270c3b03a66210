#include <kelvanor/common/log.hpp>
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/game/lightmap.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::game::lightmap {
namespace {

constexpr std::uint64_t kColorBytes = 3;
// One walkability cell is half a ground tile.
constexpr float kTexelsPerCell = 0.5f * static_cast<float>(ActorLightmap::kTileTexels);
// A walkability cell lower than its ground cube by more than this is under a
// bridge deck or similar, not on the lit ground.
constexpr float kBelowGround = 2.5f;

std::int32_t saturate_to_i32(float v) {
  if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int64_t clamp_floor(float v, std::int64_t last) {
  return std::clamp<std::int64_t>(saturate_to_i32(std::floor(v)), 0, last);
}

float mean(const std::array<float, 4>& h) { return (h[0] + h[1] + h[2] + h[3]) / 4.0f; }

}  // namespace

std::optional<ActorLightmap> ActorLightmap::build(const formats::gnd::GndFile& gnd,
                                                  const formats::gat::GatFile& gat) {
  const bool lit_version =
      gnd.version_major > 1 || (gnd.version_major == 1 && gnd.version_minor > 6);
  if (!lit_version || gnd.lightmaps.empty()) return std::nullopt;

  const auto gnd_w = static_cast<std::uint64_t>(std::max(gnd.width, 1));
  const auto gnd_h = static_cast<std::uint64_t>(std::max(gnd.height, 1));
  const std::uint64_t tw = gnd_w * kTileTexels + 1;
  const std::uint64_t th = gnd_h * kTileTexels + 1;
  // The sizes come from the file: a ground of no cubes can claim any height.
  const std::uint64_t max_texels = kMaxBytes / (1 + kColorBytes);
  if (th > max_texels / tw) {
    common::logger("kelvanor_game::lightmap")
        ->warn("Lightmap of {}x{} tiles is too large; units are lit without it", gnd.width,
               gnd.height);
    return std::nullopt;
  }

  ActorLightmap map;
  map.texel_width_ = tw;
  map.texel_height_ = th;
  map.gat_width_ = gat.width;
  map.gat_height_ = gat.height;
  map.texels_.assign(tw * th, {255, 0, 0, 0});

  const std::size_t width = gnd.width > 0 ? static_cast<std::size_t>(gnd.width) : 0;
  // Cubes in row order, so that a later block overwrites the shared edge of
  // the one before it.
  for (std::size_t i = 0; width > 0 && i < gnd.cubes.size(); ++i) {
    const auto top = gnd.cubes[i].top_surface_id;
    if (top < 0 || static_cast<std::size_t>(top) >= gnd.surfaces.size()) continue;
    const auto id = gnd.surfaces[static_cast<std::size_t>(top)].lightmap_id;
    if (id < 0 || static_cast<std::size_t>(id) >= gnd.lightmaps.size()) continue;
    const auto& block = gnd.lightmaps[static_cast<std::size_t>(id)];
    const std::uint64_t x0 = (i % width) * kTileTexels;
    const std::uint64_t y0 = (i / width) * kTileTexels;
    for (std::uint64_t j = 0; j < 8; ++j) {
      for (std::uint64_t k = 0; k < 8; ++k) {
        auto& texel = map.texels_[(y0 + j) * tw + x0 + k];
        texel[0] = block.brightness[j * 8 + k];
        for (std::uint64_t c = 0; c < kColorBytes; ++c) {
          texel[1 + c] = block.color[(j * 8 + k) * kColorBytes + c];
        }
      }
    }
  }

  // Walked by cell, never by the sizes alone: a grid of no columns can claim
  // any number of rows.
  const auto gat_w = static_cast<std::size_t>(std::max(gat.width, 0));
  const auto gat_h = static_cast<std::size_t>(std::max(gat.height, 0));
  const auto gnd_rows = static_cast<std::size_t>(std::max(gnd.height, 0));
  map.ground_mask_.assign(gat_w == 0 ? 0 : std::min(gat_w * gat_h, gat.cells.size()), 0);
  for (std::size_t cell = 0; cell < map.ground_mask_.size(); ++cell) {
    const std::size_t r = cell / gat_w;
    const std::size_t c = cell % gat_w;
    if (r / 2 >= gnd_rows || c / 2 >= width) continue;
    const std::size_t cube_index = (r / 2) * width + c / 2;
    if (cube_index >= gnd.cubes.size()) continue;
    const auto& cube = gnd.cubes[cube_index];
    if (cube.top_surface_id < 0) continue;
    const float lowest = *std::min_element(cube.heights.begin(), cube.heights.end());
    map.ground_mask_[cell] = mean(gat.cells[cell].heights) >= lowest - kBelowGround ? 1 : 0;
  }
  return map;
}

LightFactors ActorLightmap::intensity_at_pos(float x, float y) const {
  constexpr LightFactors kNeutral{1.0f, 1.0f, 1.0f};
  // A position that is not a number lies on no cell.
  if (std::isnan(x) || std::isnan(y)) return kNeutral;
  const std::int32_t cx = saturate_to_i32(std::floor(x));
  const std::int32_t cy = saturate_to_i32(std::floor(y));
  if (cx < 0 || cy < 0 || cx >= gat_width_ || cy >= gat_height_) return kNeutral;
  const std::size_t cell = static_cast<std::size_t>(cy) * static_cast<std::size_t>(gat_width_) +
                           static_cast<std::size_t>(cx);
  if (cell >= ground_mask_.size() || ground_mask_[cell] == 0) return kNeutral;

  const float tx = x * kTexelsPerCell;
  const float ty = y * kTexelsPerCell;
  const auto last_col = static_cast<std::int64_t>(texel_width_) - 1;
  const auto last_row = static_cast<std::int64_t>(texel_height_) - 1;
  const std::int64_t c0 = clamp_floor(tx, last_col);
  const std::int64_t r0 = clamp_floor(ty, last_row);
  const std::int64_t c1 = std::min(c0 + 1, last_col);
  const std::int64_t r1 = std::min(r0 + 1, last_row);
  const float fx = std::clamp(tx - static_cast<float>(c0), 0.0f, 1.0f);
  const float fy = std::clamp(ty - static_cast<float>(r0), 0.0f, 1.0f);
  const float w00 = (1 - fx) * (1 - fy);
  const float w10 = fx * (1 - fy);
  const float w01 = (1 - fx) * fy;
  const float w11 = fx * fy;

  const auto w = static_cast<std::size_t>(texel_width_);
  const auto& t00 = texels_[static_cast<std::size_t>(r0) * w + static_cast<std::size_t>(c0)];
  const auto& t10 = texels_[static_cast<std::size_t>(r0) * w + static_cast<std::size_t>(c1)];
  const auto& t01 = texels_[static_cast<std::size_t>(r1) * w + static_cast<std::size_t>(c0)];
  const auto& t11 = texels_[static_cast<std::size_t>(r1) * w + static_cast<std::size_t>(c1)];
  const auto mix = [&](std::size_t channel) {
    return w00 * t00[channel] + w10 * t10[channel] + w01 * t01[channel] + w11 * t11[channel];
  };

  const float light = mix(0) / 255.0f;
  LightFactors out{};
  for (std::size_t c = 0; c < kColorBytes; ++c) out[c] = light + mix(1 + c) * 0.0078125f;
  const float m = std::max({out[0], out[1], out[2]});
  if (m > 1.0f) {
    for (auto& v : out) v /= m;
  }
  return out;
}

LightFactors ActorLightmap::intensity_at(std::int32_t x, std::int32_t y) const {
  return intensity_at_pos(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
}

}  // namespace kelvanor::game::lightmap
