// The thin effect shapes: quads with free world corners, flat or upright
// rectangles, rings of walls, ribbons, and overlays in clip coordinates.
#include "pipeline.hpp"
#include "primitive_renderers.hpp"

#include <array>
#include <memory>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::array kSurfaceDepthTested{gpu::CompareFunction::LessEqual};
constexpr std::array kSurfaceBothDepths{gpu::CompareFunction::LessEqual,
                                        gpu::CompareFunction::Always};
constexpr std::array kSurfaceNoDepth{gpu::CompareFunction::Always};

// Plain texture alpha, with the loose cut-off of the world quads.
constexpr std::string_view kLooseCutoff = "#define ALPHA_CUTOFF 0.002\n";

PipelineRecipe world_quad_recipe(bool gamma_space) {
  if (gamma_space) {
    return {"effect_world_quad", "effect_plain", kLooseCutoff, kSurfaceBothDepths, false};
  }
  return {"effect_world_quad", "effect_shaped", "", kSurfaceBothDepths, false};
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

std::vector<DrawRecord> WorldQuadRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                   const Camera& /*camera*/,
                                                   const gpu::BindGroup& /*white*/,
                                                   const TextureLookup& /*lookup*/) const {
  return {};
}

Texture3DRenderer::Texture3DRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                     const gpu::BindGroupLayout& global_layout,
                                     const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_texture3d", "effect_shaped", "", kSurfaceDepthTested, false}) {}

std::vector<DrawRecord> Texture3DRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                   const Camera& /*camera*/,
                                                   const gpu::BindGroup& /*white*/,
                                                   const TextureLookup& /*lookup*/) const {
  return {};
}

RadialRingRenderer::RadialRingRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                       const gpu::BindGroupLayout& global_layout,
                                       const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_radial_ring", "effect_shaped", "", kSurfaceDepthTested, false}) {
}

std::vector<DrawRecord> RadialRingRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                    const Camera& /*camera*/,
                                                    const gpu::BindGroup& /*white*/,
                                                    const TextureLookup& /*lookup*/) const {
  return {};
}

LineStripRenderer::LineStripRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                     const gpu::BindGroupLayout& global_layout,
                                     const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_line_strip", "effect_shaped", "", kSurfaceDepthTested}) {}

std::vector<DrawRecord> LineStripRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                   const Camera& /*camera*/,
                                                   const gpu::BindGroup& /*white*/,
                                                   const TextureLookup& /*lookup*/) const {
  return {};
}

FullscreenOverlayRenderer::FullscreenOverlayRenderer(RenderDevice& device,
                                                     gpu::TextureFormat color_format,
                                                     const gpu::BindGroupLayout& global_layout,
                                                     const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_fullscreen", "effect_screen", "", kSurfaceNoDepth, false}) {}

std::vector<DrawRecord> FullscreenOverlayRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                           const Camera& /*camera*/,
                                                           const gpu::BindGroup& /*white*/,
                                                           const TextureLookup& /*lookup*/) const {
  return {};
}

}  // namespace kelvanor::renderer::effect::primitives
