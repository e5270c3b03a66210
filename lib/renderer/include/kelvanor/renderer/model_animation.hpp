// A map's animated models: their node matrices recomputed on the CPU every
// frame and read by the "model_animated" vertex shader.
//
// The animation comes with the model animation; until then no animated
// model renderer can be made.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

namespace kelvanor::renderer {

class TextureCache;

class AnimatedModelRenderer {
 public:
  // Advances every instance by `delta` seconds and writes the node matrices.
  void update(float delta);
  // Records the animated model draws into the main pass.
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals,
              const TextureCache& textures) const;

 private:
  AnimatedModelRenderer() = default;
};

}  // namespace kelvanor::renderer
