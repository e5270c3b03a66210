// Latitude-longitude spheres and sphere segments, from the bottom pole
// (ring 0) to the top.
#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <cmath>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kSphereKind = 4;

bool sphere_record(const effects::Sphere& draw, std::uint32_t order, const Camera& camera,
                   const gpu::BindGroup& white, const TextureLookup& lookup, DrawRecord& record) {
  const float r = draw.radius;
  if (!(r > 0.0F)) return false;
  const std::uint32_t m = effects::drawn_sphere_rings(draw.rings);
  const std::uint32_t n = effects::drawn_sphere_slices(draw.slices);
  const auto& c = draw.center;

  // The longitudes repeat on every ring: their sines and cosines once.
  std::vector<std::array<float, 2>> longitudes(std::size_t{n} + 1);
  for (std::size_t j = 0; j <= n; ++j) {
    const float omega =
        draw.sweep * (static_cast<float>(j) / static_cast<float>(n)) + draw.start_angle;
    longitudes[j] = {std::cos(omega), std::sin(omega)};
  }

  start_solid_record(record, kSphereKind, order, draw.texture, draw.blend, draw.bucket_flag, white,
                     lookup);
  // Written in place: a sphere has hundreds of vertices and cells.
  record.vertices.resize((std::size_t{m} + 1) * (std::size_t{n} + 1));
  auto* vertex = record.vertices.data();
  for (std::size_t i = 0; i <= m; ++i) {
    const float ring = static_cast<float>(i) / static_cast<float>(m);
    const float lambda = ring * kPi - kPi / 2.0F;
    const float cos_lambda = std::cos(lambda);
    const float y = c[1] - std::sin(lambda) * r;
    const float v = draw.v_scale * ring;
    for (std::size_t j = 0; j <= n; ++j) {
      const auto [cos_omega, sin_omega] = longitudes[j];
      const Vec3 p{c[0] + cos_omega * cos_lambda * r, y, c[2] + sin_omega * cos_lambda * r};
      const float u = (static_cast<float>(j) / static_cast<float>(n)) * draw.u_scale;
      *vertex++ = solid_vertex(p, u, v, draw.color, draw.color[3]);
    }
  }
  record.indices.resize(std::size_t{6} * m * n);
  auto* index = record.indices.data();
  for (std::uint32_t i = 0; i < m; ++i) {
    for (std::uint32_t j = 0; j < n; ++j, index += 6) {
      const std::uint32_t b = i * (n + 1) + j;
      index[0] = b;
      index[1] = b + n + 1;
      index[2] = b + 1;
      index[3] = b + 1;
      index[4] = b + n + 1;
      index[5] = b + n + 2;
    }
  }
  record.view_z = view_z(camera, to_vec3(c));
  return true;
}

}  // namespace

SphereRenderer::SphereRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                               const gpu::BindGroupLayout& global_layout,
                               const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_sphere", "effect_plain", "", kSolidBothDepths}) {}

void SphereRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                             const gpu::BindGroup& white, const TextureLookup& lookup,
                             DrawRecordList& out) const {
  prepare_each<effects::Sphere>(
      list, out, [&](const effects::Sphere& draw, std::uint32_t order, DrawRecord& record) {
        return sphere_record(draw, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
