// Rings of wall segments round a centre, each point with its own height.
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kRadialRingKind = 8;

// How far a sweep may lie from a full turn and still close the ring.
constexpr float kRingClosedTolerance = 0.0001F;

struct RadialRingPoint {
  Vec3 base;
  Vec3 top;
  float height;
};

bool radial_ring_record(const effects::RadialRing& draw, std::uint32_t order, const Camera& camera,
                        const gpu::BindGroup& white, const TextureLookup& lookup,
                        DrawRecord& record) {
  const std::uint32_t n = draw.segments;
  if (n == 0 || !(draw.radius > 0.0F)) return false;
  const float sweep = draw.sweep == 0.0F ? kSolidTwoPi : draw.sweep;
  // A closed ring ends on its first point, bit for bit.
  const bool closed = std::abs(sweep - kSolidTwoPi) < kRingClosedTolerance;
  const Vec3 centre = to_vec3(draw.center);
  const float cos_tilt = std::cos(draw.tilt);
  const float sin_tilt = std::sin(draw.tilt);
  const auto point = [&](std::uint32_t i) {
    const std::uint32_t k = closed && i == n ? 0 : i;
    const float a = static_cast<float>(k) / static_cast<float>(n) * sweep + draw.start_angle;
    const float height = draw.height_profile[k % draw.height_profile.size()] * draw.height;
    const float cos_a = std::cos(a);
    const float sin_a = std::sin(a);
    const Vec3 base = centre + Vec3{draw.radius * cos_a, 0.0F, draw.radius * sin_a};
    const Vec3 rise{cos_a * height * cos_tilt, -height * sin_tilt, sin_a * height * cos_tilt};
    return RadialRingPoint{base, base + rise, height};
  };

  start_solid_record(record, kRadialRingKind, order, draw.texture, draw.blend, 0, white, lookup);
  // Written in place for every segment, then cut back to the kept ones.
  record.vertices.resize(std::size_t{4} * n);
  record.indices.resize(std::size_t{6} * n);
  auto* vertex = record.vertices.data();
  auto* index = record.indices.data();
  std::uint32_t b = 0;
  RadialRingPoint from = point(0);
  for (std::uint32_t i = 0; i < n; ++i) {
    const RadialRingPoint to = point(i + 1);
    // A segment whose two ends are both flat is left out.
    if (from.height > 0.0F || to.height > 0.0F) {
      const float u0 = static_cast<float>(i) / static_cast<float>(n);
      const float u1 = static_cast<float>(i + 1) / static_cast<float>(n);
      *vertex++ = solid_vertex(from.base, u0, 1.0F, draw.color, draw.color[3]);
      *vertex++ = solid_vertex(to.base, u1, 1.0F, draw.color, draw.color[3]);
      *vertex++ = solid_vertex(to.top, u1, 0.0F, draw.color, draw.color[3]);
      *vertex++ = solid_vertex(from.top, u0, 0.0F, draw.color, draw.color[3]);
      for (const std::uint32_t corner : {0U, 1U, 2U, 0U, 2U, 3U}) *index++ = b + corner;
      b += 4;
    }
    from = to;
  }
  record.vertices.resize(b);
  record.indices.resize(std::size_t{6} * (b / 4));
  record.view_z = view_z(camera, centre);
  return true;
}

}  // namespace

RadialRingRenderer::RadialRingRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                       const gpu::BindGroupLayout& global_layout,
                                       const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_radial_ring", "effect_shaped", "", kSolidDepthTested, false}) {}

void RadialRingRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                                 const gpu::BindGroup& white, const TextureLookup& lookup,
                                 DrawRecordList& out) const {
  prepare_each<effects::RadialRing>(
      list, out, [&](const effects::RadialRing& draw, std::uint32_t order, DrawRecord& record) {
        return radial_ring_record(draw, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
