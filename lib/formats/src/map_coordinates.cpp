#include <kelvanor/formats/map_coordinates.hpp>

#include "map_read_support.hpp"

namespace kelvanor::formats {

Vec3 MapCoordinates::cell_to_world(float x, float y) const {
  const float max_x = tile_size * static_cast<float>(ground_width);
  const float max_z = tile_size * static_cast<float>(ground_height);
  // The ratio first, then the position, then the tile size: the order the
  // rest of the client rounds in.
  const float ratio_x = static_cast<float>(ground_width) / static_cast<float>(cell_grid_width);
  const float ratio_z = static_cast<float>(ground_height) / static_cast<float>(cell_grid_height);
  const float world_x = x * ratio_x * tile_size;
  const float world_z = y * ratio_z * tile_size;
  // A damaged header can make a bound negative or NaN; the clamp stays
  // defined for any bound.
  return Vec3{map_support::clamp_keep_nan(world_x, 0.0f, max_x), 0.0f,
              map_support::clamp_keep_nan(world_z, 0.0f, max_z)};
}

std::array<Vec3, 4> MapCoordinates::cell_corners_world(const gat::GatFile& gat, std::int32_t column,
                                                       std::int32_t row) const {
  // Widened first: column + 1 must not overflow at the largest column.
  const auto c = static_cast<std::int64_t>(column);
  const auto r = static_cast<std::int64_t>(row);
  std::array<Vec3, 4> corners = {
      cell_to_world(static_cast<float>(c), static_cast<float>(r)),
      cell_to_world(static_cast<float>(c + 1), static_cast<float>(r)),
      cell_to_world(static_cast<float>(c), static_cast<float>(r + 1)),
      cell_to_world(static_cast<float>(c + 1), static_cast<float>(r + 1)),
  };

  std::array<float, 4> heights{};
  const bool inside = column >= 0 && row >= 0 && column < gat.width && row < gat.height;
  const std::int64_t index = c + r * gat.width;
  if (inside && static_cast<std::uint64_t>(index) < gat.cells.size()) {
    heights = gat.cells[static_cast<std::size_t>(index)].heights;
  }
  for (std::size_t i = 0; i < corners.size(); ++i) corners[i].y = heights[i] - 0.2f;
  return corners;
}

}  // namespace kelvanor::formats
