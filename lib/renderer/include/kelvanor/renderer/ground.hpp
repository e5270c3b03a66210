// A map's ground: the cell grid of the ground file as one textured, lit
// triangle mesh, drawn in the frame's main pass.
//
// Building comes with the ground renderer; until then no ground renderer
// can be made.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

namespace kelvanor::renderer {

class GlobalUniforms;
class TextureCache;

class GroundRenderer {
 public:
  void render(gpu::RenderPass& pass, const GlobalUniforms& globals,
              const TextureCache& textures) const;

 private:
  GroundRenderer() = default;
};

}  // namespace kelvanor::renderer
