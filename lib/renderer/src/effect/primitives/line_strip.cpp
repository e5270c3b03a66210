// Camera-facing ribbons along polylines and along Catmull-Rom curves.
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/ribbon.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::renderer::effect {
namespace {

// Below this squared length a side vector has no usable direction.
constexpr float kRibbonDegenerateSide = 1e-8F;

// The uniform Catmull-Rom segment from p1 (t = 0) to p2 (t = 1).
float catmull_rom_axis(float p0, float p1, float p2, float p3, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  return 0.5F * (2.0F * p1 + (p2 - p0) * t + (2.0F * p0 - 5.0F * p1 + 4.0F * p2 - p3) * t2 +
                 (-p0 + 3.0F * p1 - 3.0F * p2 + p3) * t3);
}

Vec3 ribbon_side(Vec3 tangent, Vec3 to_eye, float width) {
  Vec3 side = cross(tangent, to_eye);
  if (dot(side, side) < kRibbonDegenerateSide) side = cross(tangent, Vec3{0.0F, 1.0F, 0.0F});
  if (dot(side, side) < kRibbonDegenerateSide) side = Vec3{1.0F, 0.0F, 0.0F};
  return normalize(side) * width;
}

}  // namespace

void tessellate_catmull_rom(std::span<const effects::Float3> points, std::uint32_t samples,
                            std::vector<effects::Float3>& out) {
  const std::size_t c = points.size();
  if (c < 2 || samples == 0) {
    out.assign(points.begin(), points.end());
    return;
  }
  out.resize(std::size_t{samples} + 1);
  const std::size_t last_segment = c - 2;
  const std::uint64_t spans = c - 1;
  // s = i / samples × (c − 1) kept exactly as its whole part and the
  // numerator of its fraction over `samples`, so that a sample on a control
  // point lands on it.
  std::size_t whole = 0;
  std::uint64_t rest = 0;
  const float per_sample = 1.0F / static_cast<float>(samples);
  for (std::uint32_t i = 0; i <= samples; ++i) {
    if (whole > last_segment) {
      // t = 1, only at the last sample: the curve's value is the last
      // control point, which float rounding of the formula could miss.
      out[i] = points[c - 1];
      break;
    }
    const std::size_t g = whole;
    const auto& p0 = points[g == 0 ? 0 : g - 1];
    const auto& p1 = points[g];
    const auto& p2 = points[g + 1];
    const auto& p3 = points[std::min(g + 2, c - 1)];
    const float t = static_cast<float>(rest) * per_sample;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      out[i][axis] = catmull_rom_axis(p0[axis], p1[axis], p2[axis], p3[axis], t);
    }
    for (rest += spans; rest >= samples; rest -= samples) ++whole;
  }
}

void build_ribbon(std::span<const effects::Float3> points, const RibbonStyle& style, Vec3 eye,
                  std::vector<SpriteVertex>& vertices, std::vector<std::uint32_t>& indices) {
  vertices.clear();
  indices.clear();
  const std::size_t c = points.size();
  if (c < 2) return;
  vertices.resize(2 * c);
  auto* vertex = vertices.data();
  float along = 0.0F;
  for (std::size_t i = 0; i < c; ++i) {
    const Vec3 p = primitives::to_vec3(points[i]);
    if (i > 0) along += length(p - primitives::to_vec3(points[i - 1]));
    const std::size_t before = i == 0 ? 0 : i - 1;
    const std::size_t after = i + 1 == c ? c - 1 : i + 1;
    const Vec3 tangent = primitives::to_vec3(points[after]) - primitives::to_vec3(points[before]);
    const Vec3 side = ribbon_side(tangent, normalize_or_zero(eye - p), style.width);
    const float d = style.u_scale * along;
    const auto& color = style.point_colors.empty()
                            ? style.color
                            : style.point_colors[std::min(i, style.point_colors.size() - 1)];
    const bool u_along = style.uv_along_v != 0;
    *vertex++ =
        primitives::solid_vertex(p - side, u_along ? d : 0.0F, u_along ? 0.0F : d, color, color[3]);
    *vertex++ =
        primitives::solid_vertex(p + side, u_along ? d : 1.0F, u_along ? 1.0F : d, color, color[3]);
  }
  primitives::append_column_strip_indices(indices, static_cast<std::uint32_t>(c - 1));
}

namespace primitives {
namespace {

constexpr std::uint8_t kLineStripKind = 9;

bool ribbon_record(std::span<const effects::Float3> points, const RibbonStyle& style,
                   std::string_view texture, const effects::DrawBlend& blend, std::uint32_t order,
                   const Camera& camera, const gpu::BindGroup& white, const TextureLookup& lookup,
                   DrawRecord& record) {
  if (!(style.width > 0.0F) || points.size() < 2) return false;
  start_solid_record(record, kLineStripKind, order, texture, blend, 0, white, lookup);
  build_ribbon(points, style, camera.eye(), record.vertices, record.indices);
  record.view_z = view_z(camera, to_vec3(points[points.size() / 2]));
  return true;
}

bool line_strip_record(const effects::LineStrip& draw, std::uint32_t order, const Camera& camera,
                       const gpu::BindGroup& white, const TextureLookup& lookup,
                       std::vector<effects::Float3>& /*samples*/, DrawRecord& record) {
  RibbonStyle style{draw.width, draw.uv_scale, draw.uv_along_v, draw.color, {}};
  if (draw.point_colors) style.point_colors = *draw.point_colors;
  return ribbon_record(draw.points, style, draw.texture, draw.blend, order, camera, white, lookup,
                       record);
}

// Drawn through its curve's samples (made in `samples`) with u scale 1, v
// along the ribbon and the draw's colour throughout.
bool line_strip_record(const effects::SplineStrip& draw, std::uint32_t order, const Camera& camera,
                       const gpu::BindGroup& white, const TextureLookup& lookup,
                       std::vector<effects::Float3>& samples, DrawRecord& record) {
  if (!(draw.width > 0.0F)) return false;
  tessellate_catmull_rom(draw.points, draw.segments, samples);
  const RibbonStyle style{draw.width, 1.0F, 0, draw.color, {}};
  return ribbon_record(samples, style, draw.texture, draw.blend, order, camera, white, lookup,
                       record);
}

}  // namespace

LineStripRenderer::LineStripRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                     const gpu::BindGroupLayout& global_layout,
                                     const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_line_strip", "effect_shaped", "", kSolidDepthTested}) {}

void LineStripRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                                const gpu::BindGroup& white, const TextureLookup& lookup,
                                DrawRecordList& out) const {
  prepare_each<effects::LineStrip, effects::SplineStrip>(
      list, out, [&](const auto& draw, std::uint32_t order, DrawRecord& record) {
        return line_strip_record(draw, order, camera, white, lookup, samples_, record);
      });
}

}  // namespace primitives
}  // namespace kelvanor::renderer::effect
