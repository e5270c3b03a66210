#include <kelvanor/renderer/ground.hpp>

namespace kelvanor::renderer {

void GroundRenderer::render(gpu::RenderPass& /*pass*/, const GlobalUniforms& /*globals*/,
                            const TextureCache& /*textures*/) const {}

}  // namespace kelvanor::renderer
