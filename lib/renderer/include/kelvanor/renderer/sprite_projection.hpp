// Where a sprite stands on screen: the world point of a fractional map cell
// (cell centre, ground height blended from the cell's corners), its screen
// anchor, its depth moved slightly toward the camera, its pixel scale, the
// camera's heading in eighths of a turn, and the depth gradients of an
// upright camera-facing plane and of the ground plane through the point, so
// that every pixel of a flat sprite gets the depth it would have there.
//
// Threads: main thread (reads the camera).
// Failure: a point behind the camera gives no projection; degenerate probes
// give a zero gradient; positions outside the walk grid use height 0.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/math.hpp>

#include <array>
#include <cstdint>
#include <optional>

namespace kelvanor::renderer::sprite_projection {

struct ScreenProjection {
  std::array<float, 2> screen{};  // logical pixels, y down
  float depth = 0.0F;             // moved about four world units toward the camera
  float scale = 1.0F;             // screen pixels per sprite pixel
  std::uint8_t view_direction = 0;
  std::array<float, 2> depth_gradient{};
};

// The world point of cell position (x + 0.5, y + 0.5).
[[nodiscard]] Vec3 cell_world_pos(float x, float y, const formats::gat::GatFile* gat,
                                  const formats::MapCoordinates& coords);

[[nodiscard]] std::optional<ScreenProjection> project_world_screen(
    Vec3 world, const formats::MapCoordinates& coords, const Camera& camera, float width,
    float height);

[[nodiscard]] std::optional<ScreenProjection> project_entity_screen(
    float x, float y, const formats::gat::GatFile* gat, const formats::MapCoordinates& coords,
    const Camera& camera, float width, float height);

// The depth change per screen pixel of the upright plane through `world`.
[[nodiscard]] std::array<float, 2> depth_gradient(const Camera& camera, Vec3 world,
                                                  std::array<float, 2> screen, float depth,
                                                  float width, float height);

// The depth change per screen pixel of the ground plane under the cell point.
[[nodiscard]] std::array<float, 2> entity_ground_gradient(float x, float y,
                                                          const formats::gat::GatFile* gat,
                                                          const formats::MapCoordinates& coords,
                                                          const Camera& camera, float width,
                                                          float height);

// The camera's yaw in eighths of a turn, 0..7.
[[nodiscard]] std::uint8_t camera_sector(float yaw);

}  // namespace kelvanor::renderer::sprite_projection
