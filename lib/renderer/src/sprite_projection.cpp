#include <kelvanor/renderer/sprite_projection.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelvanor::renderer::sprite_projection {

namespace {

// NaN gives 0; values beyond the integer range saturate.
std::int64_t saturating_index(float v) {
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18F) return std::numeric_limits<std::int64_t>::max();
  if (v <= -9.2e18F) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(v);
}

std::optional<ScreenPointWithDepth> project(const Camera& camera, Vec3 p, float width,
                                            float height) {
  return camera.world_to_screen_with_depth(p.x, p.y, p.z, width, height);
}

}  // namespace

Vec3 cell_world_pos(float x, float y, const formats::gat::GatFile* gat,
                    const formats::MapCoordinates& coords) {
  const float cx = x + 0.5F;
  const float cy = y + 0.5F;
  const auto world = coords.cell_to_world(cx, cy);
  float height = 0.0F;
  if (gat != nullptr) {
    const auto ix = saturating_index(cx);
    const auto iy = saturating_index(cy);
    if (ix >= 0 && iy >= 0 && ix < gat->width && iy < gat->height) {
      const auto index = static_cast<std::size_t>(ix + static_cast<std::int64_t>(gat->width) * iy);
      if (index < gat->cells.size()) {
        const auto& h = gat->cells[index].heights;
        const float fx = cx - std::trunc(cx);
        const float fy = cy - std::trunc(cy);
        height =
            (1.0F - fy) * ((1.0F - fx) * h[0] + fx * h[1]) + fy * ((1.0F - fx) * h[2] + fx * h[3]);
      }
    }
  }
  return {world.x, height, world.z};
}

std::uint8_t camera_sector(float yaw) {
  constexpr float kTurn = 2.0F * std::numbers::pi_v<float>;
  float t = std::fmod(yaw, kTurn);
  if (t < 0.0F) t += kTurn;
  t = (t + 0.3926991F) / 0.7853982F;
  t = std::clamp(t, 0.0F, 255.0F);
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(t) % 8U);
}

std::array<float, 2> depth_gradient(const Camera& camera, Vec3 world, std::array<float, 2> screen,
                                    float depth, float width, float height) {
  const auto a = project(camera, world + Vec3{0.0F, -1.0F, 0.0F}, width, height);
  const auto b = project(camera, world + camera.right_vector(), width, height);
  if (!a || !b) return {0.0F, 0.0F};
  const float ux = a->x - screen[0];
  const float uy = a->y - screen[1];
  const float tx = b->x - screen[0];
  const float ty = b->y - screen[1];
  const float det = ux * ty - uy * tx;
  if (!(std::fabs(det) >= 1e-9F)) return {0.0F, 0.0F};
  const float da = a->ndc_depth - depth;
  const float db = b->ndc_depth - depth;
  return {(ty * da - uy * db) / det, (ux * db - tx * da) / det};
}

std::optional<ScreenProjection> project_world_screen(Vec3 world,
                                                     const formats::MapCoordinates& coords,
                                                     const Camera& camera, float width,
                                                     float height) {
  const auto s = project(camera, world, width, height);
  if (!s) return std::nullopt;
  ScreenProjection out;
  out.screen = {s->x, s->y};
  out.depth = s->ndc_depth - 4.0F * camera.near / (s->clip_w * s->clip_w);
  out.depth_gradient = depth_gradient(camera, world, out.screen, s->ndc_depth, width, height);
  out.view_direction = camera_sector(camera.yaw);
  const auto eye = camera.eye();
  const auto forward = normalize_or_zero(camera.target - eye);
  const float g = dot(world - eye, forward);
  const float s0 = g <= 0.0F ? 1.0F : 1.0F / std::tan(camera.fov * 0.5F) / g * height * 0.5F;
  out.scale = s0 * coords.tile_size / 75.0F;
  return out;
}

std::optional<ScreenProjection> project_entity_screen(float x, float y,
                                                      const formats::gat::GatFile* gat,
                                                      const formats::MapCoordinates& coords,
                                                      const Camera& camera, float width,
                                                      float height) {
  return project_world_screen(cell_world_pos(x, y, gat, coords), coords, camera, width, height);
}

std::array<float, 2> entity_ground_gradient(float x, float y, const formats::gat::GatFile* gat,
                                            const formats::MapCoordinates& coords,
                                            const Camera& camera, float width, float height) {
  const auto p = cell_world_pos(x, y, gat, coords);
  const auto s = project(camera, p, width, height);
  if (!s) return {0.0F, 0.0F};
  const auto r = camera.right_vector();
  const auto f = project(camera, p + Vec3{r.z, 0.0F, -r.x}, width, height);
  const auto rr = project(camera, p + r, width, height);
  if (!f || !rr) return {0.0F, 0.0F};
  const float ux = rr->x - s->x;
  const float uy = rr->y - s->y;
  const float vx = f->x - s->x;
  const float vy = f->y - s->y;
  const float det = uy * vx - ux * vy;
  if (!(std::fabs(det) >= 1e-9F)) return {0.0F, 0.0F};
  const float dr = rr->ndc_depth - s->ndc_depth;
  const float df = f->ndc_depth - s->ndc_depth;
  return {(uy * df - vy * dr) / det, (vx * dr - ux * df) / det};
}

}  // namespace kelvanor::renderer::sprite_projection
