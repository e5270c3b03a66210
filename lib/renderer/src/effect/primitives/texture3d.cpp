// Textured rectangles about a centre: flat, flat and turned about the
// vertical, or standing upright.
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <array>
#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kTexture3DKind = 7;

// The corners in the order they go round, as their uvs are given.
std::array<Vec3, 4> texture3d_corners(const effects::Texture3D& draw) {
  const Vec3 c = to_vec3(draw.center);
  const float w = draw.half_width;
  const float h = draw.half_height;
  switch (draw.orientation) {
    case 0:
      return {c + Vec3{-w, 0, -h}, c + Vec3{w, 0, -h}, c + Vec3{w, 0, h}, c + Vec3{-w, 0, h}};
    case 1: {
      const float cos_a = std::cos(draw.angle);
      const float sin_a = std::sin(draw.angle);
      const auto turned = [&](float dx, float dz) {
        return c + Vec3{dx * cos_a - dz * sin_a, 0, dx * sin_a + dz * cos_a};
      };
      return {turned(-w, -h), turned(w, -h), turned(w, h), turned(-w, h)};
    }
    default: {
      // A wall along the angle's direction, its bottom edge first (world y
      // grows downwards).
      const Vec3 across{w * std::cos(draw.angle), 0, w * std::sin(draw.angle)};
      const Vec3 down{0, h, 0};
      return {c + down - across, c + down + across, c - down + across, c - down - across};
    }
  }
}

bool texture3d_record(const effects::Texture3D& draw, std::uint32_t order, const Camera& camera,
                      const gpu::BindGroup& white, const TextureLookup& lookup,
                      DrawRecord& record) {
  start_solid_record(record, kTexture3DKind, order, draw.texture, draw.blend, 0, white, lookup);
  set_quad_mesh(record, texture3d_corners(draw), draw.uv, draw.color);
  record.view_z = view_z(camera, to_vec3(draw.center));
  return true;
}

}  // namespace

Texture3DRenderer::Texture3DRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                     const gpu::BindGroupLayout& global_layout,
                                     const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_texture3d", "effect_shaped", "", kSolidDepthTested, false}) {}

void Texture3DRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                                const gpu::BindGroup& white, const TextureLookup& lookup,
                                DrawRecordList& out) const {
  prepare_each<effects::Texture3D>(
      list, out, [&](const effects::Texture3D& draw, std::uint32_t order, DrawRecord& record) {
        return texture3d_record(draw, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
