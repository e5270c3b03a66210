#include <kelvanor/renderer/effect_dispatch.hpp>

#include "pipeline.hpp"
#include "primitive_renderers.hpp"

#include <array>
#include <utility>

namespace kelvanor::renderer {

namespace effect::primitives {

const gpu::Pipeline* PipelineSetRenderer::pipeline(BlendBucket bucket) const {
  // Pairs of alpha-blend and additive pipelines; a second pair, where there
  // is one, serves the buckets that turn the depth test off.
  const bool additive = bucket == BlendBucket::AdditiveDepth ||
                        bucket == BlendBucket::AdditiveOnTop || bucket == BlendBucket::AdditiveLast;
  const bool on_top = pipelines_.size() >= 4 &&
                      (bucket == BlendBucket::AlphaOnTop || bucket == BlendBucket::AdditiveOnTop);
  const std::size_t index = (on_top ? 2U : 0U) + (additive ? 1U : 0U);
  return index < pipelines_.size() && pipelines_[index] ? &*pipelines_[index] : nullptr;
}

void PipelineSetRenderer::recreate(RenderDevice& device, gpu::TextureFormat color_format,
                                   const gpu::BindGroupLayout& global_layout,
                                   const gpu::BindGroupLayout& texture_layout,
                                   std::string_view shader) {
  if (!recipe_.replaceable) return;
  pipelines_ = pipeline::build_pipelines(device, color_format, global_layout, texture_layout,
                                         recipe_.label, shader, recipe_.depth_compares);
}

PipelineSetRenderer::PipelineSetRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                         const gpu::BindGroupLayout& global_layout,
                                         const gpu::BindGroupLayout& texture_layout,
                                         const PipelineRecipe& recipe)
    : recipe_(recipe),
      pipelines_(pipeline::build_pipelines(
          device, color_format, global_layout, texture_layout, recipe.label,
          pipeline::effect_shader_text(recipe.shader, recipe.defines), recipe.depth_compares)) {}

}  // namespace effect::primitives

EffectPrimitiveRegistry::EffectPrimitiveRegistry(RenderDevice& device,
                                                 gpu::TextureFormat color_format,
                                                 const gpu::BindGroupLayout& global_layout,
                                                 const gpu::BindGroupLayout& texture_layout) {
  namespace p = effect::primitives;
  const auto& g = global_layout;
  const auto& t = texture_layout;
  slots_[0] = std::make_unique<p::FrustumRenderer>(device, color_format, g, t);
  slots_[1] = std::make_unique<p::CylinderRenderer>(device, color_format, g, t);
  slots_[2] = std::make_unique<p::GroundDiscRenderer>(device, color_format, g, t);
  slots_[3] = std::make_unique<p::QuadHornRenderer>(device, color_format, g, t);
  slots_[4] = std::make_unique<p::SphereRenderer>(device, color_format, g, t);
  slots_[5] = p::WorldQuadRenderer::new_(device, color_format, g, t);
  slots_[6] = p::WorldQuadRenderer::gamma_space(device, color_format, g, t);
  slots_[7] = std::make_unique<p::Texture3DRenderer>(device, color_format, g, t);
  slots_[8] = std::make_unique<p::RadialRingRenderer>(device, color_format, g, t);
  slots_[9] = std::make_unique<p::LineStripRenderer>(device, color_format, g, t);
  // Slot 10 stays empty: billboards are drawn with the overlay sprite
  // pipelines.
  slots_[11] = std::make_unique<p::FullscreenOverlayRenderer>(device, color_format, g, t);
}

EffectPrimitiveRegistry::~EffectPrimitiveRegistry() = default;

const EffectPrimitiveRenderer* EffectPrimitiveRegistry::renderer(std::uint8_t kind) const {
  return kind < slots_.size() ? slots_[kind].get() : nullptr;
}

void EffectPrimitiveRegistry::recreate(std::uint8_t kind, RenderDevice& device,
                                       gpu::TextureFormat color_format,
                                       const gpu::BindGroupLayout& global_layout,
                                       const gpu::BindGroupLayout& texture_layout,
                                       std::string_view shader) {
  if (kind < slots_.size() && slots_[kind]) {
    slots_[kind]->recreate(device, color_format, global_layout, texture_layout, shader);
  }
}

std::vector<std::pair<std::uint8_t, const EffectPrimitiveRenderer*>> EffectPrimitiveRegistry::iter()
    const {
  std::vector<std::pair<std::uint8_t, const EffectPrimitiveRenderer*>> out;
  for (std::size_t kind = 0; kind < slots_.size(); ++kind) {
    if (slots_[kind]) out.emplace_back(static_cast<std::uint8_t>(kind), slots_[kind].get());
  }
  return out;
}

}  // namespace kelvanor::renderer
