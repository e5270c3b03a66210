#include <kelvanor/renderer/gr2_model.hpp>

namespace kelvanor::renderer {

Gr2ModelPipeline::Gr2ModelPipeline(RenderDevice& /*device*/, gpu::TextureFormat /*color_format*/,
                                   const GlobalUniforms& /*globals*/,
                                   const TextureCache& /*textures*/) {}

void Gr2ModelDraw::render(gpu::RenderPass& /*pass*/, const GlobalUniforms& /*globals*/,
                          const Gr2ModelPipeline& /*pipeline*/) const {}

}  // namespace kelvanor::renderer
