#include <kelvanor/common/numeric.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kelvanor::renderer::sprite_projection {
namespace {

constexpr float kTwoPi = 6.2831855F;
constexpr float kHalfSector = 0.3926991F;
constexpr float kSector = 0.7853982F;
// Sprite pixels are sized for this many world units per ground tile.
constexpr float kReferenceTileSize = 75.0F;

struct Probe {
  Float2 screen;
  float depth;
};

float cot_half(float fov) { return 1.0F / std::tan(fov * 0.5F); }

float pixels_per_unit_at(float view_depth, float cot_half_fov, float height) {
  if (!(view_depth > 0.0F)) return 1.0F;
  return cot_half_fov / view_depth * height * 0.5F;
}

// m × (p, 1), term for term as `Mat4 * Vec4` adds them (the w term times 1
// is the matrix entry itself); here so that a frame's thousands of points
// do not each call across files.
inline Vec4 transform_point(const Mat4& a, Vec3 p) {
  const auto& m = a.m;
  return {
      m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
      m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14], m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15]};
}

}  // namespace

Vec3 cell_world_pos(float x, float y, const formats::gat::GatFile* gat,
                    const formats::MapCoordinates& coords) {
  const float cx = x + 0.5F;
  const float cy = y + 0.5F;
  const auto world = coords.cell_to_world(cx, cy);
  float height = 0.0F;
  if (gat != nullptr) {
    const auto ix = common::saturating_cast<std::int64_t>(cx);
    const auto iy = common::saturating_cast<std::int64_t>(cy);
    if (ix >= 0 && iy >= 0 && ix < gat->width && iy < gat->height) {
      const auto index = static_cast<std::uint64_t>(ix) +
                         static_cast<std::uint64_t>(gat->width) * static_cast<std::uint64_t>(iy);
      if (index < gat->cells.size()) {
        const auto& h = gat->cells[index].heights;
        const float fx = cx - std::trunc(cx);
        const float fy = cy - std::trunc(cy);
        height = (1 - fy) * ((1 - fx) * h[0] + fx * h[1]) + fy * ((1 - fx) * h[2] + fx * h[3]);
      }
    }
  }
  return {world.x, height, world.z};
}

std::uint8_t camera_sector(float yaw) {
  float t = std::fmod(yaw, kTwoPi);
  if (t < 0) t += kTwoPi;
  t = (t + kHalfSector) / kSector;
  t = std::min(std::max(t, 0.0F), 255.0F);  // a NaN stays NaN and reads as 0
  return static_cast<std::uint8_t>(common::saturating_cast<std::uint8_t>(t) % 8);
}

BillboardProjector::BillboardProjector(const Camera& camera, float width, float height)
    : view_(camera.view_matrix()),
      view_projection_(camera.projection_matrix() * view_),
      near_(camera.near),
      cot_half_fov_(cot_half(camera.fov)),
      sector_(sprite_projection::camera_sector(camera.yaw)),
      width_(width),
      height_(height) {
  const Vec4 r = view_.row(0);
  up_clip_ = view_projection_ * Vec4{0.0F, -1.0F, 0.0F, 0.0F};
  right_clip_ = view_projection_ * Vec4{r.x, r.y, r.z, 0.0F};
}

bool BillboardProjector::same_view(const BillboardProjector& other) const {
  const auto same = [](const auto& a, const auto& b) {
    return std::memcmp(&a, &b, sizeof(a)) == 0;
  };
  return same(view_, other.view_) && same(view_projection_, other.view_projection_) &&
         same(up_clip_, other.up_clip_) && same(right_clip_, other.right_clip_) &&
         same(near_, other.near_) && same(cot_half_fov_, other.cot_half_fov_) &&
         sector_ == other.sector_ && same(width_, other.width_) && same(height_, other.height_);
}

float BillboardProjector::view_z(Vec3 p) const {
  const Vec4 row = view_.row(2);
  return row.x * p.x + row.y * p.y + row.z * p.z + row.w;
}

Vec3 BillboardProjector::right_vector() const {
  const Vec4 r = view_.row(0);
  return {r.x, r.y, r.z};
}

float BillboardProjector::pixels_per_unit(float g) const {
  return pixels_per_unit_at(g, cot_half_fov_, height_);
}

Float2 BillboardProjector::gradient_from_clip(Vec4 c, Float2 s, float d) const {
  const auto a = clip_to_screen(
      {c.x + up_clip_.x, c.y + up_clip_.y, c.z + up_clip_.z, c.w + up_clip_.w}, width_, height_);
  const auto b = clip_to_screen(
      {c.x + right_clip_.x, c.y + right_clip_.y, c.z + right_clip_.z, c.w + right_clip_.w}, width_,
      height_);
  if (!a || !b) return {0.0F, 0.0F};
  const Float2 u{a->x - s[0], a->y - s[1]};
  const Float2 t{b->x - s[0], b->y - s[1]};
  const float det = u[0] * t[1] - u[1] * t[0];
  if (!(std::abs(det) >= 1e-9F)) return {0.0F, 0.0F};
  const float da = a->ndc_depth - d;
  const float db = b->ndc_depth - d;
  return {(t[1] * da - u[1] * db) / det, (u[0] * db - t[0] * da) / det};
}

std::optional<BillboardProjection> BillboardProjector::project(Vec3 p) const {
  const Vec4 clip = transform_point(view_projection_, p);
  const auto s = clip_to_screen(clip, width_, height_);
  if (!s) return std::nullopt;
  BillboardProjection out;
  out.screen = {s->x, s->y};
  out.depth = s->ndc_depth - 4.0F * near_ / (s->clip_w * s->clip_w);
  out.depth_gradient = gradient_from_clip(clip, out.screen, s->ndc_depth);
  out.pixels_per_unit = pixels_per_unit(-view_z(p));
  return out;
}

std::optional<AnchoredBillboardProjection> BillboardProjector::depth_anchored(
    Vec3 point, Vec3 depth_anchor) const {
  const auto p = screen(point);
  if (!p) return std::nullopt;
  const auto a = screen(depth_anchor);
  if (!a) return std::nullopt;
  AnchoredBillboardProjection out;
  out.screen = {p->x, p->y};
  out.depth = a->ndc_depth - 4.0F * near_ / (a->clip_w * a->clip_w);
  out.scale = pixels_per_unit(-view_z(point));
  out.view_z = view_z(depth_anchor);
  return out;
}

std::optional<ScreenProjection> project_world_screen(Vec3 p, const formats::MapCoordinates& coords,
                                                     const BillboardProjector& projector) {
  const auto billboard = projector.project(p);
  if (!billboard) return std::nullopt;
  ScreenProjection out;
  out.screen = billboard->screen;
  out.depth = billboard->depth;
  out.depth_gradient = billboard->depth_gradient;
  out.camera_sector = projector.camera_sector();
  out.scale = billboard->pixels_per_unit * coords.tile_size / kReferenceTileSize;
  return out;
}

std::optional<ScreenProjection> project_world_screen(Vec3 p, const formats::MapCoordinates& coords,
                                                     const Camera& camera, float width,
                                                     float height) {
  return project_world_screen(p, coords, BillboardProjector(camera, width, height));
}

std::optional<ScreenProjection> project_entity_screen(float x, float y,
                                                      const formats::gat::GatFile* gat,
                                                      const formats::MapCoordinates& coords,
                                                      const BillboardProjector& projector) {
  return project_world_screen(cell_world_pos(x, y, gat, coords), coords, projector);
}

std::optional<ScreenProjection> project_entity_screen(float x, float y,
                                                      const formats::gat::GatFile* gat,
                                                      const formats::MapCoordinates& coords,
                                                      const Camera& camera, float width,
                                                      float height) {
  return project_entity_screen(x, y, gat, coords, BillboardProjector(camera, width, height));
}

std::optional<ScreenPointScale> project_cell_offset(float x, float y, Vec3 offset,
                                                    const formats::gat::GatFile* gat,
                                                    const formats::MapCoordinates& coords,
                                                    const Camera& camera, float width,
                                                    float height) {
  const auto s = project_world_screen(cell_world_pos(x, y, gat, coords) + offset, coords, camera,
                                      width, height);
  if (!s) return std::nullopt;
  return ScreenPointScale{s->screen, s->scale};
}

Float2 entity_ground_gradient(float x, float y, const formats::gat::GatFile* gat,
                              const formats::MapCoordinates& coords,
                              const BillboardProjector& projector) {
  const auto probe = [&projector](Vec3 q) -> std::optional<Probe> {
    const auto s = projector.screen(q);
    if (!s) return std::nullopt;
    return Probe{{s->x, s->y}, s->ndc_depth};
  };
  const Vec3 p = cell_world_pos(x, y, gat, coords);
  const auto s = probe(p);
  if (!s) return {0.0F, 0.0F};
  const Vec3 r = projector.right_vector();
  const auto f = probe(p + Vec3{r.z, 0.0F, -r.x});
  const auto rp = probe(p + r);
  if (!f || !rp) return {0.0F, 0.0F};
  const Float2 u{rp->screen[0] - s->screen[0], rp->screen[1] - s->screen[1]};
  const Float2 v{f->screen[0] - s->screen[0], f->screen[1] - s->screen[1]};
  const float det = u[1] * v[0] - u[0] * v[1];
  if (!(std::abs(det) >= 1e-9F)) return {0.0F, 0.0F};
  const float dr = rp->depth - s->depth;
  const float df = f->depth - s->depth;
  return {(u[1] * df - v[1] * dr) / det, (v[0] * dr - u[0] * df) / det};
}

Float2 entity_ground_gradient(float x, float y, const formats::gat::GatFile* gat,
                              const formats::MapCoordinates& coords, const Camera& camera,
                              float width, float height) {
  return entity_ground_gradient(x, y, gat, coords, BillboardProjector(camera, width, height));
}

}  // namespace kelvanor::renderer::sprite_projection
