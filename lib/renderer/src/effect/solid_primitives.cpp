// The solid effect shapes: cones, cylinders, ground discs, horns and
// spheres, meshed in world coordinates.
#include "pipeline.hpp"
#include "primitive_renderers.hpp"

#include <array>

namespace kelvanor::renderer::effect::primitives {
namespace {

constexpr std::array kSolidDepthTested{gpu::CompareFunction::LessEqual};
constexpr std::array kSolidBothDepths{gpu::CompareFunction::LessEqual,
                                      gpu::CompareFunction::Always};

}  // namespace

FrustumRenderer::FrustumRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                 const gpu::BindGroupLayout& global_layout,
                                 const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_frustum", "effect_shaped", "", kSolidDepthTested}) {}

std::vector<DrawRecord> FrustumRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                 const Camera& /*camera*/,
                                                 const gpu::BindGroup& /*white*/,
                                                 const TextureLookup& /*lookup*/) const {
  return {};
}

CylinderRenderer::CylinderRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                   const gpu::BindGroupLayout& global_layout,
                                   const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_cylinder", "effect_plain", "", kSolidDepthTested}) {}

std::vector<DrawRecord> CylinderRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                  const Camera& /*camera*/,
                                                  const gpu::BindGroup& /*white*/,
                                                  const TextureLookup& /*lookup*/) const {
  return {};
}

GroundDiscRenderer::GroundDiscRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                       const gpu::BindGroupLayout& global_layout,
                                       const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_ground_disc", "effect_shaped", "", kSolidBothDepths}) {}

std::vector<DrawRecord> GroundDiscRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                    const Camera& /*camera*/,
                                                    const gpu::BindGroup& /*white*/,
                                                    const TextureLookup& /*lookup*/) const {
  return {};
}

QuadHornRenderer::QuadHornRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                                   const gpu::BindGroupLayout& global_layout,
                                   const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_quad_horn", "effect_shaped", "", kSolidDepthTested}) {}

std::vector<DrawRecord> QuadHornRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                  const Camera& /*camera*/,
                                                  const gpu::BindGroup& /*white*/,
                                                  const TextureLookup& /*lookup*/) const {
  return {};
}

SphereRenderer::SphereRenderer(RenderDevice& device, gpu::TextureFormat color_format,
                               const gpu::BindGroupLayout& global_layout,
                               const gpu::BindGroupLayout& texture_layout)
    : PipelineSetRenderer(device, color_format, global_layout, texture_layout,
                          {"effect_sphere", "effect_plain", "", kSolidBothDepths}) {}

std::vector<DrawRecord> SphereRenderer::prepare(const effects::EffectDrawList& /*list*/,
                                                const Camera& /*camera*/,
                                                const gpu::BindGroup& /*white*/,
                                                const TextureLookup& /*lookup*/) const {
  return {};
}

}  // namespace kelvanor::renderer::effect::primitives
