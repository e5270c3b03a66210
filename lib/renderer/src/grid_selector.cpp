#include <kelvanor/renderer/grid_selector.hpp>

namespace kelvanor::renderer {

void GridSelectorRenderer::render(gpu::RenderPass& /*pass*/, const GlobalUniforms& /*globals*/,
                                  const TextureCache& /*textures*/) const {}

void GroundProxyRenderer::render(gpu::RenderPass& /*pass*/,
                                 const gpu::BindGroup& /*globals*/) const {}

}  // namespace kelvanor::renderer
