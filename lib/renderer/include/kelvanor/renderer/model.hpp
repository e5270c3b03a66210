// A map's static models: every model object of the world file that does not
// move, in one vertex and one index buffer, drawn batch by batch with the
// texture cache's textures; also the per-unit models of ground skills.
//
// Building comes with the static model renderer; until then no model
// renderer can be made.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

namespace kelvanor::renderer {

class TextureCache;

class ModelRenderer {
 public:
  // Records the model draws into the main pass.
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
              const TextureCache& textures) const;

 private:
  ModelRenderer() = default;
};

}  // namespace kelvanor::renderer
