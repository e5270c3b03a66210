// Quads with four free world corners: the plain-alpha ones (kind 6) and
// every other blend (kind 5).
#include <kelvanor/renderer/camera.hpp>

#include "effect/primitive_renderers.hpp"
#include "effect/primitives/solid_mesh.hpp"

#include <array>
#include <memory>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::uint8_t kShapedWorldQuadKind = 5;
constexpr std::uint8_t kPlainWorldQuadKind = 6;

// Plain texture alpha, with the loose cut-off of the world quads.
constexpr std::string_view kWorldQuadLooseCutoff = "#define ALPHA_CUTOFF 0.002\n";

PipelineRecipe world_quad_recipe(bool gamma_space) {
  if (gamma_space) {
    return {"effect_world_quad", "effect_plain", kWorldQuadLooseCutoff, kSolidBothDepths, false};
  }
  return {"effect_world_quad", "effect_shaped", "", kSolidBothDepths, false};
}

// The one test of which world-quad renderer draws a quad, so that each quad
// is drawn exactly once: the plain-alpha blend by kind 6, any other by 5.
bool takes_plain_alpha(const effects::DrawBlend& blend) {
  return std::holds_alternative<effects::DrawBlend::AlphaPlain>(blend.value);
}

template <typename Quad>
bool world_quad_record(const Quad& draw, bool plain_alpha, std::uint32_t order,
                       const Camera& camera, const gpu::BindGroup& white,
                       const TextureLookup& lookup, DrawRecord& record) {
  if (takes_plain_alpha(draw.blend) != plain_alpha) return false;
  start_solid_record(record, plain_alpha ? kPlainWorldQuadKind : kShapedWorldQuadKind, order,
                     draw.texture, draw.blend, draw.bucket_flag, white, lookup);
  const std::array corners{to_vec3(draw.corners[0]), to_vec3(draw.corners[1]),
                           to_vec3(draw.corners[2]), to_vec3(draw.corners[3])};
  set_quad_mesh(record, corners, draw.uv, draw.color);
  // Sorted by the corners' average.
  record.view_z = view_z(camera, (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25F);
  return true;
}

}  // namespace

WorldQuadRenderer::WorldQuadRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                     const gpu::BindGroupLayout& global_layout,
                                     const gpu::BindGroupLayout& texture_layout, bool gamma_space)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          world_quad_recipe(gamma_space)),
      gamma_space_(gamma_space) {}

std::unique_ptr<WorldQuadRenderer> WorldQuadRenderer::with_curve(
    RenderDevice& device, gpu::TextureFormat color_format,
    const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout,
    bool gamma_space) {
  return std::make_unique<WorldQuadRenderer>(device, color_format, global_layout, texture_layout,
                                             gamma_space);
}

std::unique_ptr<WorldQuadRenderer> WorldQuadRenderer::new_(
    RenderDevice& device, gpu::TextureFormat color_format,
    const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout) {
  return with_curve(device, color_format, global_layout, texture_layout, false);
}

std::unique_ptr<WorldQuadRenderer> WorldQuadRenderer::gamma_space(
    RenderDevice& device, gpu::TextureFormat color_format,
    const gpu::BindGroupLayout& global_layout, const gpu::BindGroupLayout& texture_layout) {
  return with_curve(device, color_format, global_layout, texture_layout, true);
}

void WorldQuadRenderer::prepare(const effects::EffectDrawList& list, const Camera& camera,
                                const gpu::BindGroup& white, const TextureLookup& lookup,
                                DrawRecordList& out) const {
  prepare_each<effects::WorldQuad, effects::WorldQuadOwned>(
      list, out, [&](const auto& draw, std::uint32_t order, DrawRecord& record) {
        return world_quad_record(draw, gamma_space_, order, camera, white, lookup, record);
      });
}

}  // namespace kelvanor::renderer::effect::primitives
