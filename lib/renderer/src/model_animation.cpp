#include <kelvanor/renderer/model_animation.hpp>

namespace kelvanor::renderer {

void AnimatedModelRenderer::update(float /*delta*/) {}

void AnimatedModelRenderer::render(gpu::RenderPass& /*pass*/, const gpu::BindGroup& /*globals*/,
                                   const TextureCache& /*textures*/) const {}

}  // namespace kelvanor::renderer
