// Four-sided pyramids from a square base to an apex, laid along +z and then
// raised and turned.
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <array>
#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kQuadHornKind = 3;

bool quad_horn_record(const effects::QuadHorn& draw, std::uint32_t order, const Camera& camera,
                      const gpu::BindGroup& white, const TextureLookup& lookup,
                      DrawRecord& record) {
  const float s = draw.half_width;
  const float h = draw.height;
  if (!(s > 0.0F) || h == 0.0F) return false;

  // Each side: a base corner, the apex, the next base corner, in the horn's
  // own frame (e0, e1 across the base, e2 along the axis).
  const Vec3 apex{0.0F, 0.0F, h};
  const std::array<std::array<Vec3, 3>, 4> sides{{
      {Vec3{-s, -s, 0.0F}, apex, Vec3{s, -s, 0.0F}},
      {Vec3{-s, -s, 0.0F}, apex, Vec3{-s, s, 0.0F}},
      {Vec3{-s, s, 0.0F}, apex, Vec3{s, s, 0.0F}},
      {Vec3{s, s, 0.0F}, apex, Vec3{s, -s, 0.0F}},
  }};
  const float tilt = radians(draw.elevation_degrees);
  const float yaw = radians(draw.heading_degrees);
  const float sin_tilt = std::sin(tilt);
  const float cos_tilt = std::cos(tilt);
  const float sin_yaw = std::sin(yaw);
  const float cos_yaw = std::cos(yaw);
  const auto& base = draw.position;
  const auto place = [&](Vec3 e) -> Vec3 {
    const float p = e.y * sin_tilt + e.z * cos_tilt;
    return {base[0] + e.x * cos_yaw + p * sin_yaw, base[1] + e.y * cos_tilt - e.z * sin_tilt,
            base[2] + p * cos_yaw - e.x * sin_yaw};
  };

  start_solid_record(record, kQuadHornKind, order, draw.texture, draw.blend, 0, white, lookup);
  record.vertices.reserve(12);
  record.indices.reserve(12);
  for (std::uint32_t i = 0; i < sides.size(); ++i) {
    const float u0 = 0.2F * static_cast<float>(i);
    const float u1 = 0.2F * static_cast<float>(i + 1);
    const auto& side = sides[i];
    record.vertices.push_back(solid_vertex(place(side[0]), u0, 1.0F, draw.color, draw.color[3]));
    record.vertices.push_back(solid_vertex(place(side[1]), u0, 0.0F, draw.color, draw.color[3]));
    record.vertices.push_back(solid_vertex(place(side[2]), u1, 1.0F, draw.color, draw.color[3]));
    record.indices.insert(record.indices.end(), {3 * i, 3 * i + 1, 3 * i + 2});
  }
  record.view_z = view_z(camera, to_vec3(base));
  return true;
}

}  // namespace

QuadHornRenderer::QuadHornRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                   const gpu::BindGroupLayout& global_layout,
                                   const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_quad_horn", "effect_shaped", "", kSolidDepthTested}) {}

void QuadHornRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                               const gpu::BindGroup& white, const TextureLookup& lookup,
                               DrawRecordList& out) const {
  prepare_each<effects::QuadHorn>(
      list, out, [&](const effects::QuadHorn& draw, std::uint32_t order, DrawRecord& record) {
        return quad_horn_record(draw, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
