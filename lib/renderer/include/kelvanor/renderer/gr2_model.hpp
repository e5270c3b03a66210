// Skinned models on the GPU: the shared pipeline, the uploaded form of one
// model shared by every unit that shows it, and one drawable instance with
// its own transform and bone palette.
//
// Uploading and drawing come with the skinned model renderer; until then no
// asset or draw can be made and the pipeline holds nothing.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

namespace kelvanor::renderer {

class GlobalUniforms;
class RenderDevice;
class TextureCache;

class Gr2ModelPipeline {
 public:
  Gr2ModelPipeline(RenderDevice& device, gpu::TextureFormat color_format,
                   const GlobalUniforms& globals, const TextureCache& textures);
};

class Gr2ModelAsset {
 private:
  Gr2ModelAsset() = default;
};

class Gr2ModelDraw {
 public:
  // Records the instance's draws into the main pass.
  void render(gpu::RenderPass& pass, const GlobalUniforms& globals,
              const Gr2ModelPipeline& pipeline) const;

 private:
  Gr2ModelDraw() = default;
};

}  // namespace kelvanor::renderer
