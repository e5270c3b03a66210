// Flat ring bands and disc segments, tilted and turned in the world.
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kGroundDiscKind = 2;

bool ground_disc_record(const effects::GroundDisc& draw, std::uint32_t order, const Camera& camera,
                        const gpu::BindGroup& white, const TextureLookup& lookup,
                        DrawRecord& record) {
  const float sweep = std::min(radians(effects::ground_disc_arc(draw.arc_degrees)), kSolidTwoPi);
  if (!(draw.radius > 0.0F) || !(sweep > 0.0F)) return false;

  const std::uint32_t n = effects::ground_disc_segments(draw.arc_degrees);
  const float outer = draw.radius;
  const float inner = std::max(outer - draw.width, 0.0F);
  const float sin_tilt = std::sin(draw.tilt);
  const float cos_tilt = std::cos(draw.tilt);
  const float sin_dir = std::sin(draw.yaw);
  const float cos_dir = std::cos(draw.yaw);
  const auto& c = draw.center;
  const auto point = [&](float r, float cos_alpha, float sin_alpha) -> Vec3 {
    const float a = r * cos_alpha;
    const float b = r * sin_alpha;
    return {c[0] + a * cos_dir + b * cos_tilt * sin_dir, c[1] + b * sin_tilt,
            c[2] - a * sin_dir + b * cos_tilt * cos_dir};
  };

  start_solid_record(record, kGroundDiscKind, order, draw.texture, draw.blend, draw.bucket_flag,
                     white, lookup);
  record.vertices.resize(2 * (std::size_t{n} + 1));
  auto* vertex = record.vertices.data();
  const float u_start = draw.u_phase / kSolidTwoPi;
  const float turns = sweep / kSolidTwoPi;
  for (std::uint64_t j = 0; j <= n; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(n);
    const float alpha = sweep * t;
    const float cos_alpha = std::cos(alpha);
    const float sin_alpha = std::sin(alpha);
    const float u = u_start + t * turns * draw.u_repeat;
    *vertex++ =
        solid_vertex(point(outer, cos_alpha, sin_alpha), u, 0.0F, draw.color, draw.color[3]);
    *vertex++ =
        solid_vertex(point(inner, cos_alpha, sin_alpha), u, 1.0F, draw.color, draw.color[3]);
  }
  append_column_strip_indices(record.indices, n);
  record.view_z = view_z(camera, to_vec3(c));
  return true;
}

}  // namespace

GroundDiscRenderer::GroundDiscRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                       const gpu::BindGroupLayout& global_layout,
                                       const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_ground_disc", "effect_shaped", "", kSolidBothDepths}) {}

void GroundDiscRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                                 const gpu::BindGroup& white, const TextureLookup& lookup,
                                 DrawRecordList& out) const {
  prepare_each<effects::GroundDisc>(
      list, out, [&](const effects::GroundDisc& draw, std::uint32_t order, DrawRecord& record) {
        return ground_disc_record(draw, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
