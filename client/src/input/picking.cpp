// Cell picking: the camera's ray walked over the walk grid's corner heights.
#include <kelvanor/client_core/input.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kelvanor::client_core::input {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Truncation toward zero, saturating at the range of a cell coordinate
// (NaN, from a map without size, lies outside every grid).
std::int32_t saturating_cell(double value) {
  if (std::isnan(value)) return std::numeric_limits<std::int32_t>::min();
  if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

std::optional<Cell> cell_on_plane(const renderer::Ray& ray,
                                  const formats::MapCoordinates& coordinates) {
  const auto& o = ray.origin;
  const auto& d = ray.direction;
  if (std::abs(d.y) < 1e-6F) return std::nullopt;
  const float t = -o.y / d.y;
  if (t < 0.0F) return std::nullopt;
  const double wx = static_cast<double>(o.x) + static_cast<double>(t) * d.x;
  const double wz = static_cast<double>(o.z) + static_cast<double>(t) * d.z;
  const double tile = coordinates.tile_size;
  const Cell cell{
      saturating_cell(wx / tile * coordinates.cell_grid_width / coordinates.ground_width),
      saturating_cell(wz / tile * coordinates.cell_grid_height / coordinates.ground_height)};
  if (cell[0] < 0 || cell[0] >= coordinates.cell_grid_width || cell[1] < 0 ||
      cell[1] >= coordinates.cell_grid_height) {
    return std::nullopt;
  }
  return cell;
}

// The ray in cell units over a W × H grid: p + q·t, t in world units.
struct GridRay {
  float px = 0;
  float pz = 0;
  float qx = 0;
  float qz = 0;
};

// Narrows [t_enter, t_exit] to the part of the ray over [0, limit] on one
// axis; false when the ray never is.
bool clip_axis(float p, float q, float limit, float& t_enter, float& t_exit) {
  if (std::abs(q) < 1e-9F) return p >= 0.0F && p <= limit;
  const float t1 = -p / q;
  const float t2 = (limit - p) / q;
  t_enter = std::max(t_enter, std::min(t1, t2));
  t_exit = std::min(t_exit, std::max(t1, t2));
  return true;
}

float next_crossing(std::int32_t cell, float p, float q, float t_enter) {
  const float at = p + q * t_enter;
  if (q > 0.0F) return (static_cast<float>(cell) + 1.0F - at) / q + t_enter;
  if (q < 0.0F) return (static_cast<float>(cell) - at) / q + t_enter;
  return kInfinity;
}

}  // namespace

std::optional<Cell> cell_along_ray(const renderer::Ray& ray, float far,
                                   const formats::MapCoordinates& coordinates,
                                   const formats::gat::GatFile* walk_grid) {
  if (walk_grid == nullptr) return cell_on_plane(ray, coordinates);

  const auto& grid = *walk_grid;
  const std::int32_t width = grid.width;
  const std::int32_t height = grid.height;
  // A grid without cells, or with fewer than it declares, has nothing a
  // ray could safely be tested against.
  if (width <= 0 || height <= 0) return std::nullopt;
  if (grid.cells.size() / static_cast<std::size_t>(width) < static_cast<std::size_t>(height)) {
    return std::nullopt;
  }

  const auto& o = ray.origin;
  const auto& d = ray.direction;
  const float sx = static_cast<float>(coordinates.cell_grid_width) /
                   static_cast<float>(coordinates.ground_width);
  const float sz = static_cast<float>(coordinates.cell_grid_height) /
                   static_cast<float>(coordinates.ground_height);
  const GridRay r{o.x / coordinates.tile_size * sx, o.z / coordinates.tile_size * sz,
                  d.x / coordinates.tile_size * sx, d.z / coordinates.tile_size * sz};
  if (!std::isfinite(r.px) || !std::isfinite(r.pz) || !std::isfinite(r.qx) ||
      !std::isfinite(r.qz)) {
    return std::nullopt;
  }

  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  float t_enter = 0.0F;
  float t_exit = far;
  if (!clip_axis(r.px, r.qx, w, t_enter, t_exit)) return std::nullopt;
  if (!clip_axis(r.pz, r.qz, h, t_enter, t_exit)) return std::nullopt;
  if (t_exit < t_enter) return std::nullopt;

  const auto first = [](float at, std::int32_t size) {
    const float cell = std::floor(at);
    if (!(cell > 0.0F)) return 0;
    return cell >= static_cast<float>(size - 1) ? size - 1 : static_cast<std::int32_t>(cell);
  };
  std::int32_t cx = first(r.px + r.qx * t_enter, width);
  std::int32_t cz = first(r.pz + r.qz * t_enter, height);

  const std::int32_t step_x = r.qx > 0.0F ? 1 : -1;
  const std::int32_t step_z = r.qz > 0.0F ? 1 : -1;
  float t_max_x = next_crossing(cx, r.px, r.qx, t_enter);
  float t_max_z = next_crossing(cz, r.pz, r.qz, t_enter);
  const float t_delta_x = r.qx != 0.0F ? 1.0F / std::abs(r.qx) : kInfinity;
  const float t_delta_z = r.qz != 0.0F ? 1.0F / std::abs(r.qz) : kInfinity;

  // The ground of the current cell under the ray's point at t.
  const auto ground_at = [&](float t) {
    const auto& corners = grid.cells[static_cast<std::size_t>(cx) +
                                     static_cast<std::size_t>(cz) * static_cast<std::size_t>(width)]
                              .heights;
    const float u = std::clamp(r.px + r.qx * t - static_cast<float>(cx), 0.0F, 1.0F);
    const float v = std::clamp(r.pz + r.qz * t - static_cast<float>(cz), 0.0F, 1.0F);
    return (1.0F - v) * ((1.0F - u) * corners[0] + u * corners[1]) +
           v * ((1.0F - u) * corners[2] + u * corners[3]);
  };
  const auto reached = [&](float t) { return o.y + d.y * t >= ground_at(t); };

  const std::int64_t limit = std::int64_t{width} + std::int64_t{height} + 2;
  float t_cur = t_enter;
  for (std::int64_t visited = 0; visited < limit; ++visited) {
    if (reached(t_cur)) return Cell{cx, cz};
    const float t_next = std::min({t_max_x, t_max_z, t_exit});
    if (reached(t_next)) return Cell{cx, cz};
    if (t_next >= t_exit) return std::nullopt;
    if (t_max_z <= t_max_x) {
      cz += step_z;
      t_cur = t_max_z;
      t_max_z += t_delta_z;
    } else {
      cx += step_x;
      t_cur = t_max_x;
      t_max_x += t_delta_x;
    }
    if (cx < 0 || cx >= width || cz < 0 || cz >= height) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<Cell> hovered_cell(double cursor_x, double cursor_y, const renderer::Camera& camera,
                                 float viewport_width, float viewport_height,
                                 const formats::MapCoordinates& coordinates,
                                 const formats::gat::GatFile* walk_grid) {
  const auto ray = camera.screen_to_ray(static_cast<float>(cursor_x), static_cast<float>(cursor_y),
                                        viewport_width, viewport_height);
  return cell_along_ray(ray, camera.far, coordinates, walk_grid);
}

}  // namespace kelvanor::client_core::input
