// Tilted truncated cones whose texture repeats every four segments.
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kCylinderKind = 1;

bool cylinder_record(const effects::Cylinder& draw, std::uint32_t order, const Camera& camera,
                     const gpu::BindGroup& white, const TextureLookup& lookup, DrawRecord& record) {
  const float height = draw.height;
  if (!(draw.bottom_radius > 0.0F || draw.top_radius > 0.0F) || height == 0.0F) {
    return false;
  }
  const std::uint32_t n = std::max(draw.segments, 3U);
  start_solid_record(record, kCylinderKind, order, draw.texture, draw.blend, 0, white, lookup);
  const TiltedFrame frame(draw.tilt_x, draw.tilt_z, draw.position);
  record.vertices.resize(2 * (std::size_t{n} + 1));
  auto* vertex = record.vertices.data();
  for (std::uint64_t j = 0; j <= n; ++j) {
    const float phi =
        static_cast<float>(j) / static_cast<float>(n) * kSolidTwoPi + draw.start_angle;
    const float cos_phi = std::cos(phi);
    const float sin_phi = std::sin(phi);
    const float u = static_cast<float>(j) * 0.25F + draw.u_offset;
    const Vec3 bottom{draw.bottom_radius * cos_phi, 0.0F, draw.bottom_radius * sin_phi};
    // `top_alpha` carries the bottom edge's alpha; the colour's is the top's.
    *vertex++ =
        solid_vertex(frame.place(bottom), u, draw.v_offset + 1.0F, draw.color, draw.top_alpha);
    const Vec3 top{draw.top_radius * cos_phi, -height, draw.top_radius * sin_phi};
    *vertex++ = solid_vertex(frame.place(top), u, draw.v_offset, draw.color, draw.color[3]);
  }
  append_column_strip_indices(record.indices, n);
  const auto& centre = draw.position;
  // Sorted by the middle of its height.
  record.view_z = view_z(camera, {centre[0], centre[1] - 0.5F * height, centre[2]});
  return true;
}

}  // namespace

CylinderRenderer::CylinderRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                   const gpu::BindGroupLayout& global_layout,
                                   const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_cylinder", "effect_plain", "", kSolidDepthTested}) {}

void CylinderRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                               const gpu::BindGroup& white, const TextureLookup& lookup,
                               DrawRecordList& out) const {
  prepare_each<effects::Cylinder>(
      list, out, [&](const effects::Cylinder& draw, std::uint32_t order, DrawRecord& record) {
        return cylinder_record(draw, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
