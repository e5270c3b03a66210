// What the effect shapes' meshers share when they mesh one draw: the
// record's bucket, texture, kind and order; vertices in world coordinates;
// the indices of a strip of column pairs (the solid shapes and the ribbon)
// and of a quad; and the tilt-then-direction turn of the frustum and the
// cylinder.
//
// Threads: main thread only (records hold texture bind groups).
// Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/gpu.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kelvanor::renderer::effect::primitives {

// Depth compares of the solid shapes' pipeline pairs: depth-tested only, or
// a second pair with the depth test off for the shapes that carry the flag.
inline constexpr std::array kSolidDepthTested{gpu::CompareFunction::LessEqual};
inline constexpr std::array kSolidBothDepths{gpu::CompareFunction::LessEqual,
                                             gpu::CompareFunction::Always};

inline constexpr float kSolidTwoPi = 2.0F * kPi;

// Starts a record of one draw (fresh from `DrawRecordList::add`): its
// bucket from the blend and the depth-test-off flag (0 for shapes without
// one), the looked-up texture or `white`, the renderer's kind and the
// draw's place in the list.
void start_solid_record(DrawRecord& record, std::uint8_t kind, std::uint32_t order,
                        std::string_view texture, const effects::DrawBlend& blend,
                        std::uint8_t bucket_flag, const gpu::BindGroup& white,
                        const TextureLookup& lookup);

// A world-space vertex with the colour's red, green and blue and `alpha`.
[[nodiscard]] inline SpriteVertex solid_vertex(Vec3 position, float u, float v,
                                               const effects::Float4& color, float alpha) {
  return SpriteVertex{
      {position.x, position.y, position.z}, {u, v}, {color[0], color[1], color[2], alpha}};
}

// For each of the `segments` column pairs k (vertices 2k and 2k + 1, then
// the next pair): triangles (2k, 2k + 1, 2k + 2) and (2k + 1, 2k + 3, 2k + 2).
void append_column_strip_indices(std::vector<std::uint32_t>& indices, std::uint32_t segments);

// The record's mesh as one quad whose corners go round: corner k with uv k
// and the colour, triangles (0, 1, 2) and (0, 2, 3).
void set_quad_mesh(DrawRecord& record, const std::array<Vec3, 4>& corners,
                   const effects::CornerUvs& uv, const effects::Float4& color);

// Places the local points (a, b, c) of a shape whose height axis is b
// (negative up) and whose base lies in a and c: tilted by `tilt` about the
// a axis, then turned by `direction` about the vertical, then moved to
// `centre`. The sines and cosines are taken once per shape.
class TiltedFrame {
 public:
  TiltedFrame(float tilt, float direction, const effects::Float3& centre);
  [[nodiscard]] Vec3 place(Vec3 local) const {
    const float y = centre_.y + local.z * sin_tilt_ + local.y * cos_tilt_;
    const float c = local.z * cos_tilt_ - local.y * sin_tilt_;
    return {centre_.x + local.x * cos_direction_ - c * sin_direction_, y,
            centre_.z + c * cos_direction_ + local.x * sin_direction_};
  }

 private:
  float sin_tilt_;
  float cos_tilt_;
  float sin_direction_;
  float cos_direction_;
  Vec3 centre_;
};

[[nodiscard]] inline Vec3 to_vec3(const effects::Float3& p) { return {p[0], p[1], p[2]}; }

// Calls `build(draw, order, record)` for every front draw of one of the
// types `Draws`, where `order` is the draw's place among all draws of the
// list and `record` a fresh record at the end of `out`; takes the record
// back when `build` answers false (the draw draws nothing).
template <typename... Draws, typename Build>
void prepare_each(const effects::EffectDrawList& list, DrawRecordList& out, Build&& build) {
  for (std::size_t i = 0; i < list.front.size(); ++i) {
    const auto order = static_cast<std::uint32_t>(i);
    const auto build_if = [&]<typename Draw>() {
      const auto* draw = std::get_if<Draw>(&list.front[i]);
      if (draw == nullptr) return false;
      if (!build(*draw, order, out.add())) out.drop_last();
      return true;
    };
    (build_if.template operator()<Draws>() || ...);
  }
}

}  // namespace kelvanor::renderer::effect::primitives
