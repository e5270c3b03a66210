// Two small world renderers of the main pass: the cell selector (hovered
// cell, target markers, the walkable-cell overlay) and the checkerboard
// ground proxy that stands in for the ground in world mode 1.
//
// Both come with the grid selector; until then neither can be made.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

namespace kelvanor::renderer {

class GlobalUniforms;
class TextureCache;

class GridSelectorRenderer {
 public:
  void render(gpu::RenderPass& pass, const GlobalUniforms& globals,
              const TextureCache& textures) const;

 private:
  GridSelectorRenderer() = default;
};

class GroundProxyRenderer {
 public:
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals) const;

 private:
  GroundProxyRenderer() = default;
};

}  // namespace kelvanor::renderer
