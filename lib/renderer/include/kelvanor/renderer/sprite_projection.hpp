// Where a flat sprite sits in the 3D world: a cell's ground point, its
// screen anchor, depth and pixel scale, the camera's sector, and the depth
// gradients that give every sprite pixel the depth of an upright,
// camera-facing plane (or of the ground plane) through the anchor.
//
// Screen positions are logical pixels (origin top left, y downward); depths
// are normalised device depths 0..1.
//
// Threads: pure functions, any thread.
// Failure: a point behind the camera gives no projection; degenerate probes
// give a zero gradient; cells outside the walkability map stand at height 0.
#pragma once

#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/map_coordinates.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <cstdint>
#include <optional>

namespace kelvanor::renderer::sprite_projection {

struct ScreenProjection {
  Float2 screen{};
  // Moved about four world units toward the camera, so that a sprite
  // standing on the ground is not cut by it.
  float depth = 0.0F;
  // Sprite pixels to screen pixels at this distance.
  float scale = 1.0F;
  // The camera's yaw in eighths of a turn, 0..7.
  std::uint8_t camera_sector = 0;
  // Depth per screen pixel in x and y on the upright camera-facing plane.
  Float2 depth_gradient{};
};

struct BillboardProjection {
  Float2 screen{};
  float depth = 0.0F;
  float pixels_per_unit = 1.0F;
  Float2 depth_gradient{};
};

// A billboard that sorts by another point's depth.
struct AnchoredBillboardProjection {
  Float2 screen{};
  // The depth anchor's depth, moved about four world units toward the
  // camera.
  float depth = 0.0F;
  // Screen pixels per world unit at the billboard's own point.
  float scale = 1.0F;
  // The depth anchor's view-space z (negative in front of the camera).
  float view_z = 0.0F;
};

struct ScreenPointScale {
  Float2 screen{};
  float scale = 1.0F;
};

// The camera's matrices taken once, for the many points of one frame: the
// billboard answers (`project`) and `Camera::world_to_screen_with_depth`
// without building the matrices again for every point.
class BillboardProjector {
 public:
  BillboardProjector(const Camera& camera, float width, float height);

  [[nodiscard]] std::optional<BillboardProjection> project(Vec3 point) const;
  [[nodiscard]] std::optional<ScreenPointWithDepth> screen(Vec3 point) const {
    return project_to_screen(view_projection_, point, width_, height_);
  }
  // `point` on screen at the depth of `depth_anchor`; none when either is
  // behind the camera.
  [[nodiscard]] std::optional<AnchoredBillboardProjection> depth_anchored(Vec3 point,
                                                                          Vec3 depth_anchor) const;
  // The point's view-space z: negative in front of the camera.
  [[nodiscard]] float view_z(Vec3 point) const;
  // The camera's right vector in world terms, and its sector (0..7).
  [[nodiscard]] Vec3 right_vector() const;
  [[nodiscard]] std::uint8_t camera_sector() const { return sector_; }
  // Screen pixels per world unit at a view-space depth (distance in front
  // of the camera); 1 on or behind the camera's plane.
  [[nodiscard]] float pixels_per_unit(float view_depth) const;
  // Whether the two project every point alike: the same matrices, camera
  // and screen size, bit for bit.
  [[nodiscard]] bool same_view(const BillboardProjector& other) const;

 private:
  [[nodiscard]] Float2 gradient_from_clip(Vec4 clip, Float2 screen, float depth) const;

  Mat4 view_;
  Mat4 view_projection_;
  // The clip-space steps of one world unit up and one along the camera's
  // right: projection is linear before the divide.
  Vec4 up_clip_;
  Vec4 right_clip_;
  float near_ = 0.0F;
  float cot_half_fov_ = 0.0F;
  std::uint8_t sector_ = 0;
  float width_ = 0.0F;
  float height_ = 0.0F;
};

// The centre of the cell under (x, y) in world terms, at the height blended
// from the cell's four corners (0 without a map, outside it or beyond a
// short cell list).
[[nodiscard]] Vec3 cell_world_pos(float x, float y, const formats::gat::GatFile* gat,
                                  const formats::MapCoordinates& coords);

[[nodiscard]] std::optional<ScreenProjection> project_world_screen(
    Vec3 point, const formats::MapCoordinates& coords, const Camera& camera, float width,
    float height);
[[nodiscard]] std::optional<ScreenProjection> project_entity_screen(
    float x, float y, const formats::gat::GatFile* gat, const formats::MapCoordinates& coords,
    const Camera& camera, float width, float height);
// The cell's ground point moved by a world offset.
[[nodiscard]] std::optional<ScreenPointScale> project_cell_offset(
    float x, float y, Vec3 offset, const formats::gat::GatFile* gat,
    const formats::MapCoordinates& coords, const Camera& camera, float width, float height);

// The gradient of the ground plane at the cell's point.
[[nodiscard]] Float2 entity_ground_gradient(float x, float y, const formats::gat::GatFile* gat,
                                            const formats::MapCoordinates& coords,
                                            const Camera& camera, float width, float height);

// The three above with the camera's matrices taken once, for the many
// points of a frame: the same answers.
[[nodiscard]] std::optional<ScreenProjection> project_world_screen(
    Vec3 point, const formats::MapCoordinates& coords, const BillboardProjector& projector);
[[nodiscard]] std::optional<ScreenProjection> project_entity_screen(
    float x, float y, const formats::gat::GatFile* gat, const formats::MapCoordinates& coords,
    const BillboardProjector& projector);
[[nodiscard]] Float2 entity_ground_gradient(float x, float y, const formats::gat::GatFile* gat,
                                            const formats::MapCoordinates& coords,
                                            const BillboardProjector& projector);

// The camera's sector of a yaw in radians, 0..7 (sector 0 spans ±π/8).
[[nodiscard]] std::uint8_t camera_sector(float yaw);

}  // namespace kelvanor::renderer::sprite_projection
