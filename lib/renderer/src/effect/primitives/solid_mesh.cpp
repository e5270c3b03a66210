#include "effect/primitives/solid_mesh.hpp"

#include <kelvanor/effects/buckets.hpp>

#include <cmath>

namespace kelvanor::renderer::effect::primitives {

DrawRecord start_solid_record(std::uint8_t kind, std::uint32_t order, std::string_view texture,
                              const effects::DrawBlend& blend, std::uint8_t bucket_flag,
                              const gpu::BindGroup& white, const TextureLookup& lookup) {
  DrawRecord record;
  const auto* found = lookup ? lookup(texture) : nullptr;
  record.texture = found != nullptr ? *found : white;
  record.order = order;
  record.bucket = static_cast<BlendBucket>(effects::buckets(blend, bucket_flag));
  record.kind = kind;
  return record;
}

SpriteVertex solid_vertex(Vec3 position, float u, float v, const effects::Float4& color,
                          float alpha) {
  return SpriteVertex{
      {position.x, position.y, position.z}, {u, v}, {color[0], color[1], color[2], alpha}};
}

void append_column_strip_indices(std::vector<std::uint32_t>& indices, std::uint32_t segments) {
  indices.reserve(indices.size() + std::size_t{6} * segments);
  for (std::uint32_t k = 0; k < segments; ++k) {
    const std::uint32_t a = 2 * k;
    indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
  }
}

TiltedFrame::TiltedFrame(float tilt, float direction, const effects::Float3& centre)
    : sin_tilt_(std::sin(tilt)),
      cos_tilt_(std::cos(tilt)),
      sin_direction_(std::sin(direction)),
      cos_direction_(std::cos(direction)),
      centre_(to_vec3(centre)) {}

Vec3 TiltedFrame::place(Vec3 local) const {
  const float y = centre_.y + local.z * sin_tilt_ + local.y * cos_tilt_;
  const float c = local.z * cos_tilt_ - local.y * sin_tilt_;
  return {centre_.x + local.x * cos_direction_ - c * sin_direction_, y,
          centre_.z + c * cos_direction_ + local.x * sin_direction_};
}

}  // namespace kelvanor::renderer::effect::primitives
