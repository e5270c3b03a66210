// Camera-facing effect shapes as records in screen pixels with a depth,
// drawn with the overlay sprite pipelines.
#include <kelvanor/effects/buckets.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/sprite_projection.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace kelvanor::renderer::effect::primitives {
namespace billboard {
namespace {

using sprite_projection::BillboardProjector;

constexpr std::uint32_t kMinSegments = 8;

// What every draw of one call shares: the camera's matrices, taken once.
struct Projection {
  const BillboardProjector& projector;
  float near = 0.0F;
};

// A point in front of the camera: its screen point, depth, clip w, pixels
// per world unit and view z.
struct Projected {
  float x = 0.0F;
  float y = 0.0F;
  float depth = 0.0F;
  float w = 1.0F;
  float scale = 1.0F;
  float view_z = 0.0F;
};

std::optional<Projected> project_point(const Projection& p, const effects::Float3& point) {
  const Vec3 v = to_vec3(point);
  const auto s = p.projector.screen(v);
  if (!s) return std::nullopt;
  const float view_z = p.projector.view_z(v);
  return Projected{s->x,  s->y, s->ndc_depth, s->clip_w, p.projector.pixels_per_unit(-view_z),
                   view_z};
}

// The depth of a point about one near-plane distance nearer the camera.
float nearer_depth(const Projection& p, const Projected& point) {
  return point.depth - p.near / (point.w * point.w);
}

SpriteVertex screen_vertex(float x, float y, float z, float u, float v,
                           const effects::Float4& color) {
  return SpriteVertex{{x, y, z}, {u, v}, {color[0], color[1], color[2], color[3]}};
}

// The four corners, rotated about the centre, in the order top-left,
// top-right, bottom-left, bottom-right, each with its uv.
void fill_quad(DrawRecord& record, float sx, float sy, float half_width, float half_height,
               float rotation, float depth, const effects::CornerUvs& uv,
               const effects::Float4& color) {
  const float c = std::cos(rotation);
  const float s = std::sin(rotation);
  constexpr float kCornerSigns[4][2] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  record.vertices.reserve(4);
  for (std::size_t i = 0; i < 4; ++i) {
    const float dx = kCornerSigns[i][0] * half_width;
    const float dy = kCornerSigns[i][1] * half_height;
    record.vertices.push_back(screen_vertex(sx + dx * c - dy * s, sy + dx * s + dy * c, depth,
                                            uv[i][0], uv[i][1], color));
  }
  record.indices = {0, 1, 2, 1, 3, 2};
}

template <typename Quad>
DrawRecord start_record(const Quad& draw, std::uint32_t order, const gpu::BindGroup& white,
                        const TextureLookup& lookup) {
  DrawRecord record;
  start_solid_record(record, kBillboardKind, order, draw.texture, draw.blend, 0, white, lookup);
  return record;
}

// `Billboard` (depth-tested, a little nearer) and `BillboardOnTop` (depth 0).
template <typename Quad>
std::optional<DrawRecord> quad_record(const Projection& p, const Quad& draw, std::uint32_t order,
                                      bool on_top, const gpu::BindGroup& white,
                                      const TextureLookup& lookup) {
  const auto at = project_point(p, draw.position);
  if (!at) return std::nullopt;
  auto record = start_record(draw, order, white, lookup);
  fill_quad(record, at->x, at->y, draw.width * at->scale * 0.5F, draw.height * at->scale * 0.5F,
            draw.rotation, on_top ? 0.0F : nearer_depth(p, *at), draw.uv, draw.color);
  record.view_z = at->view_z;
  return record;
}

std::optional<DrawRecord> anchored_record(const Projection& p,
                                          const effects::BillboardAnchored& draw,
                                          std::uint32_t order, const gpu::BindGroup& white,
                                          const TextureLookup& lookup) {
  const auto at = p.projector.depth_anchored(to_vec3(draw.position), to_vec3(draw.depth_anchor));
  if (!at) return std::nullopt;
  auto record = start_record(draw, order, white, lookup);
  fill_quad(record, at->screen[0], at->screen[1], draw.width * at->scale * 0.5F,
            draw.height * at->scale * 0.5F, draw.rotation, at->depth, draw.uv, draw.color);
  record.view_z = at->view_z;
  return record;
}

float turn_fraction(std::uint32_t j, std::uint32_t n) {
  return static_cast<float>(j) / static_cast<float>(n);
}

// A centre vertex and n + 1 rim vertices at radius `r` (the last repeats
// the first), the rim turned by `rotation`, all at `depth`; triangles
// (0, k, k + 1) for k = 1 to n. `rim_uv(j, a)` gives rim vertex j's uv at
// the unturned angle a.
template <typename RimUv>
void fill_fan(DrawRecord& record, const Projected& at, float r, float rotation, float depth,
              std::uint32_t n, effects::Float2 centre_uv, const effects::Float4& color,
              const RimUv& rim_uv) {
  record.vertices.reserve(std::size_t{n} + 2);
  record.vertices.push_back(screen_vertex(at.x, at.y, depth, centre_uv[0], centre_uv[1], color));
  for (std::uint32_t j = 0; j <= n; ++j) {
    const float a = turn_fraction(j, n) * kSolidTwoPi;
    const auto uv = rim_uv(j, a);
    record.vertices.push_back(screen_vertex(at.x + r * std::cos(a + rotation),
                                            at.y + r * std::sin(a + rotation), depth, uv[0], uv[1],
                                            color));
  }
  record.indices.reserve(std::size_t{3} * n);
  for (std::uint32_t k = 1; k <= n; ++k) record.indices.insert(record.indices.end(), {0, k, k + 1});
}

std::optional<DrawRecord> disc_record(const Projection& p, const effects::BillboardDisc& draw,
                                      std::uint32_t order, const gpu::BindGroup& white,
                                      const TextureLookup& lookup) {
  const auto at = project_point(p, draw.position);
  if (!at) return std::nullopt;
  auto record = start_record(draw, order, white, lookup);
  // The size is the disc's diameter.
  const float r = draw.radius * at->scale * 0.5F;
  const std::uint32_t n = std::max(draw.segments, kMinSegments);
  const float depth = nearer_depth(p, *at);
  fill_fan(record, *at, r, draw.rotation, depth, n, {0.5F, 0.5F}, draw.color,
           [](std::uint32_t, float angle) {
             return effects::Float2{0.5F + 0.5F * std::cos(angle), 0.5F + 0.5F * std::sin(angle)};
           });
  record.view_z = at->view_z;
  return record;
}

std::optional<DrawRecord> fan_record(const Projection& p, const effects::BillboardFan& draw,
                                     std::uint32_t order, const gpu::BindGroup& white,
                                     const TextureLookup& lookup) {
  const auto at = project_point(p, draw.position);
  if (!at) return std::nullopt;
  auto record = start_record(draw, order, white, lookup);
  const float r = draw.radius * at->scale;
  const std::uint32_t n = std::max(draw.segments, kMinSegments);
  fill_fan(record, *at, r, 0.0F, 0.0F, n, {0.5F, 1.0F}, draw.color, [&](std::uint32_t j, float) {
    return effects::Float2{turn_fraction(j, n) * draw.u_repeat, 0.0F};
  });
  record.view_z = at->view_z;
  return record;
}

std::optional<DrawRecord> ring_record(const Projection& p, const effects::BillboardRing& draw,
                                      std::uint32_t order, const gpu::BindGroup& white,
                                      const TextureLookup& lookup) {
  const auto at = project_point(p, draw.position);
  if (!at) return std::nullopt;
  const float outer = draw.radius * at->scale;
  if (!(outer > 0.0F)) return std::nullopt;
  const float inner = std::max(draw.radius - draw.width, 0.0F) * at->scale;
  auto record = start_record(draw, order, white, lookup);
  const std::uint32_t n = std::max(draw.segments, kMinSegments);
  record.vertices.reserve(2 * (std::size_t{n} + 1));
  for (std::uint32_t j = 0; j <= n; ++j) {
    const float a = turn_fraction(j, n) * kSolidTwoPi;
    const float u = turn_fraction(j, n) * draw.u_repeat;
    const float c = std::cos(a);
    const float s = std::sin(a);
    record.vertices.push_back(
        screen_vertex(at->x + outer * c, at->y + outer * s, 0.0F, u, 0.0F, draw.color));
    record.vertices.push_back(
        screen_vertex(at->x + inner * c, at->y + inner * s, 0.0F, u, 1.0F, draw.color));
  }
  record.indices.reserve(std::size_t{6} * n);
  for (std::uint32_t k = 0; k < n; ++k) {
    record.indices.insert(record.indices.end(),
                          {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 2, 2 * k + 1, 2 * k + 3});
  }
  record.view_z = at->view_z;
  return record;
}

}  // namespace
}  // namespace billboard

std::vector<DrawRecord> prepare_billboard_records(const effects::EffectDrawList& list,
                                                  const Camera& camera, float width, float height,
                                                  const gpu::BindGroup& white,
                                                  const TextureLookup& lookup) {
  namespace bb = billboard;
  std::vector<DrawRecord> records;
  // The camera's matrices once for every draw of the list.
  const sprite_projection::BillboardProjector projector(camera, width, height);
  const bb::Projection p{projector, camera.near};
  for (std::size_t i = 0; i < list.front.size(); ++i) {
    const auto order = static_cast<std::uint32_t>(i);
    const auto& draw = list.front[i];
    std::optional<DrawRecord> record;
    if (const auto* q = std::get_if<effects::Billboard>(&draw)) {
      record = bb::quad_record(p, *q, order, false, white, lookup);
    } else if (const auto* t = std::get_if<effects::BillboardOnTop>(&draw)) {
      record = bb::quad_record(p, *t, order, true, white, lookup);
    } else if (const auto* a = std::get_if<effects::BillboardAnchored>(&draw)) {
      record = bb::anchored_record(p, *a, order, white, lookup);
    } else if (const auto* d = std::get_if<effects::BillboardDisc>(&draw)) {
      record = bb::disc_record(p, *d, order, white, lookup);
    } else if (const auto* f = std::get_if<effects::BillboardFan>(&draw)) {
      record = bb::fan_record(p, *f, order, white, lookup);
    } else if (const auto* r = std::get_if<effects::BillboardRing>(&draw)) {
      record = bb::ring_record(p, *r, order, white, lookup);
    }
    if (record) records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace kelvanor::renderer::effect::primitives
