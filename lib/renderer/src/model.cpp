#include <kelvanor/renderer/model.hpp>

namespace kelvanor::renderer {

void ModelRenderer::render(gpu::RenderPass& /*pass*/, const gpu::BindGroup& /*globals*/,
                           const TextureCache& /*textures*/) const {}

}  // namespace kelvanor::renderer
