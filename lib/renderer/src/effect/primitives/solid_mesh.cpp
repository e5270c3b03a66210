#include "effect/primitives/solid_mesh.hpp"

#include <kelvanor/effects/buckets.hpp>

#include <cmath>

namespace kelvanor::renderer::effect::primitives {

void start_solid_record(DrawRecord& record, std::uint8_t kind, std::uint32_t order,
                        std::string_view texture, const effects::DrawBlend& blend,
                        std::uint8_t bucket_flag, const gpu::BindGroup& white,
                        const TextureLookup& lookup) {
  const auto* found = lookup ? lookup(texture) : nullptr;
  record.texture = found != nullptr ? *found : white;
  record.order = order;
  record.bucket = static_cast<BlendBucket>(effects::buckets(blend, bucket_flag));
  record.kind = kind;
}

void append_column_strip_indices(std::vector<std::uint32_t>& indices, std::uint32_t segments) {
  const std::size_t start = indices.size();
  indices.resize(start + std::size_t{6} * segments);
  auto* out = indices.data() + start;
  for (std::uint32_t k = 0; k < segments; ++k, out += 6) {
    const std::uint32_t a = 2 * k;
    out[0] = a;
    out[1] = a + 1;
    out[2] = a + 2;
    out[3] = a + 1;
    out[4] = a + 3;
    out[5] = a + 2;
  }
}

void set_quad_mesh(DrawRecord& record, const std::array<Vec3, 4>& corners,
                   const effects::CornerUvs& uv, const effects::Float4& color) {
  record.vertices.resize(4);
  for (std::size_t k = 0; k < 4; ++k) {
    record.vertices[k] = solid_vertex(corners[k], uv[k][0], uv[k][1], color, color[3]);
  }
  record.indices.assign({0, 1, 2, 0, 2, 3});
}

TiltedFrame::TiltedFrame(float tilt, float direction, const effects::Float3& centre)
    : sin_tilt_(std::sin(tilt)),
      cos_tilt_(std::cos(tilt)),
      sin_direction_(std::sin(direction)),
      cos_direction_(std::cos(direction)),
      centre_(to_vec3(centre)) {}

}  // namespace kelvanor::renderer::effect::primitives
