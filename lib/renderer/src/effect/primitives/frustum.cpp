// Cones and tubes, partial or full, whose top rim waves and whose wall can
// fade where the eye sees it edge-on.
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kFrustumKind = 0;

// How much the wall fades where it is seen edge-on: none for an upright
// tube, more the more the wall leans.
float frustum_fade_strength(const effects::Frustum& draw, float dr) {
  if (!draw.fade_edge_on) return 0.0F;
  const float lean = std::abs(dr) / std::max(std::abs(draw.height) + std::abs(dr), 0.001F);
  return std::clamp((lean - 0.2F) / 0.33F, 0.0F, 1.0F);
}

bool frustum_record(const effects::Frustum& draw, std::uint32_t order, const Camera& camera,
                    Vec3 eye, const gpu::BindGroup& white, const TextureLookup& lookup,
                    DrawRecord& record) {
  const float bottom = draw.bottom_radius;
  const float height = draw.height;
  if (!(bottom > 0.0F || draw.top_radius > 0.0F) || height == 0.0F) return false;

  const std::uint32_t n = effects::drawn_frustum_segments(draw.segments);
  const float sweep =
      draw.arc_degrees > 0.0F ? std::min(radians(draw.arc_degrees), kSolidTwoPi) : 0.0F;
  const float dr = draw.top_radius - bottom;
  const float slant = std::sqrt(height * height + dr * dr);
  // Along the slant: outwards and up per unit of slant length.
  const float slant_out = slant > 0.0F ? dr / slant : 0.0F;
  const float slant_up = slant > 0.0F ? height / slant : 1.0F;
  const float fade = frustum_fade_strength(draw, dr);

  const auto& centre = draw.position;
  const float to_eye_x = eye.x - centre[0];
  const float to_eye_z = eye.z - centre[2];
  const float to_eye_length =
      std::max(std::sqrt(to_eye_x * to_eye_x + to_eye_z * to_eye_z), 0.001F);

  start_solid_record(record, kFrustumKind, order, draw.texture, draw.blend, 0, white, lookup);
  const TiltedFrame frame(draw.tilt_x, draw.tilt_z, centre);
  record.vertices.resize(2 * (std::size_t{n} + 1));
  auto* vertex = record.vertices.data();
  for (std::uint64_t j = 0; j <= n; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(n);
    const float theta = sweep * t;
    const float phi = draw.start_angle + theta;
    const float cos_phi = std::cos(phi);
    const float sin_phi = std::sin(phi);
    const float u = draw.u_scale * t + draw.u_offset;

    float wave = draw.wave_amplitude;
    float stretch = 1.0F;
    if (draw.wave_mode == 0) {
      wave = std::sin(theta * draw.wave_frequency + draw.wave_phase) * draw.wave_amplitude;
    } else if (draw.wave_mode == 1) {
      wave = std::sin(theta * 0.5F) * draw.wave_amplitude;
    } else {
      stretch = std::sin(t * kPi);
    }

    const float facing = ((to_eye_x * cos_phi + to_eye_z * sin_phi) / to_eye_length + 1.0F) * 0.5F;
    const float alpha = (1.0F - (1.0F - facing * facing) * fade) * draw.color[3];

    const Vec3 bottom_local{bottom * cos_phi, 0.0F, bottom * sin_phi};
    *vertex++ = solid_vertex(frame.place(bottom_local), u, draw.v_offset + 1.0F, draw.color,
                             draw.top_alpha * alpha);
    const float along = (slant + wave) * stretch;
    const float radius = bottom + slant_out * along;
    const Vec3 top_local{radius * cos_phi, -slant_up * along, radius * sin_phi};
    *vertex++ = solid_vertex(frame.place(top_local), u, draw.v_offset, draw.color, alpha);
  }
  append_column_strip_indices(record.indices, n);
  // Sorted by the middle of its height.
  record.view_z = view_z(camera, {centre[0], centre[1] - 0.5F * height, centre[2]});
  return true;
}

}  // namespace

FrustumRenderer::FrustumRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                 const gpu::BindGroupLayout& global_layout,
                                 const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_frustum", "effect_shaped", "", kSolidDepthTested}) {}

void FrustumRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                              const gpu::BindGroup& white, const TextureLookup& lookup,
                              DrawRecordList& out) const {
  const Vec3 eye = camera.eye();
  prepare_each<effects::Frustum>(
      list, out, [&](const effects::Frustum& draw, std::uint32_t order, DrawRecord& record) {
        return frustum_record(draw, order, camera, eye, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
