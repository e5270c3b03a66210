// The full-screen ripple: while active the frame is drawn into an offscreen
// scene, which the resolve copies to the window with each row shifted by a
// travelling sine wave.
//
// The ripple itself comes with the screen distortion; until then it never
// becomes active and the frame always draws straight into the window.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

#include <cstdint>

namespace kelvanor::renderer {

class RenderDevice;

class ScreenDistortion {
 public:
  ScreenDistortion(RenderDevice& device, gpu::TextureFormat surface_format);

  void set_active(bool active);
  [[nodiscard]] bool active() const { return false; }
  // Where the frame draws while active.
  [[nodiscard]] gpu::View scene_view(std::uint32_t width, std::uint32_t height);
  // Copies the scene to `target`, rippled.
  void resolve(const gpu::CommandEncoder& encoder, gpu::View target);
};

}  // namespace kelvanor::renderer
