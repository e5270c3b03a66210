// Quads and meshes given straight in clip coordinates, drawn over every
// other record of their bucket.
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <array>
#include <limits>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kFullscreenOverlayKind = 11;

// The overlay's pipelines ignore depth.
constexpr std::array kOverlayNoDepthTest{gpu::CompareFunction::Always};

// The largest finite depth: after every other record of the bucket.
constexpr float kOverlayViewZ = std::numeric_limits<float>::max();

Vec3 overlay_clip_point(const effects::Float2& p) { return {p[0], p[1], 0.0F}; }

// The record of a screen quad: its four clip-space corners with their uvs
// and the draw's colour.
void prepare_screen_quad_records(const effects::ScreenQuad& draw, std::uint32_t order,
                                 const gpu::BindGroup& white, const TextureLookup& lookup,
                                 DrawRecord& record) {
  start_solid_record(record, kFullscreenOverlayKind, order, draw.texture, draw.blend, 0, white,
                     lookup);
  const std::array corners{overlay_clip_point(draw.corners[0]), overlay_clip_point(draw.corners[1]),
                           overlay_clip_point(draw.corners[2]),
                           overlay_clip_point(draw.corners[3])};
  set_quad_mesh(record, corners, draw.uv, draw.color);
}

// A screen mesh's vertices sample the texture's centre in their own
// colours; its indices are taken as they are (the dispatcher drops a mesh
// with an index past its vertices).
void fullscreen_overlay_record(const effects::ScreenMesh& draw, std::uint32_t order,
                               const gpu::BindGroup& white, const TextureLookup& lookup,
                               DrawRecord& record) {
  start_solid_record(record, kFullscreenOverlayKind, order, draw.texture, draw.blend, 0, white,
                     lookup);
  record.vertices.reserve(draw.vertices.size());
  for (const auto& v : draw.vertices) {
    record.vertices.push_back(
        solid_vertex(overlay_clip_point(v.position), 0.5F, 0.5F, v.color, v.color[3]));
  }
  record.indices = draw.indices;
}

void fullscreen_overlay_record(const effects::ScreenQuad& draw, std::uint32_t order,
                               const gpu::BindGroup& white, const TextureLookup& lookup,
                               DrawRecord& record) {
  prepare_screen_quad_records(draw, order, white, lookup, record);
}

}  // namespace

FullscreenOverlayRenderer::FullscreenOverlayRenderer(RenderDevice& device,
                                                     gpu::TextureFormat color_format,
                                                     const gpu::BindGroupLayout& global_layout,
                                                     const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_fullscreen", "effect_screen", "", kOverlayNoDepthTest, false}) {}

void FullscreenOverlayRenderer::prepare(const effects::EffectDrawList& list,
                                        const Camera& /*camera*/, const gpu::BindGroup& white,
                                        const TextureLookup& lookup, DrawRecordList& out) const {
  prepare_each<effects::ScreenQuad, effects::ScreenMesh>(
      list, out, [&](const auto& draw, std::uint32_t order, DrawRecord& record) {
        fullscreen_overlay_record(draw, order, white, lookup, record);
        record.view_z = kOverlayViewZ;
        return true;
      });
}

}  // namespace kelvanor::renderer::effect::primitives
