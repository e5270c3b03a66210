// The full-screen ripple: while active the frame is drawn into an offscreen
// scene texture, which the resolve copies to the window with each row
// shifted sideways by a sine wave that travels up the screen, one step of 7
// degrees per resolved frame.
//
// The scene texture is plain RGBA8, drawn into and sampled without
// conversion, so pixel values reach the window unchanged apart from the
// shift.
//
// Threads: main thread only.
// Failure: nothing fails; without a target (inactive, or no frame drawn
// since activation) the resolve does nothing.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvanor::renderer {

class RenderDevice;

// The resolve's uniform block (std140, 16 bytes).
struct Ripple {
  float base_phase = 0.0F;        // radians
  float span_phase = 26.808258F;  // 1536 degrees over the screen's height
  float amplitude = 0.01F;        // in texture-coordinate units
  float pad = 0.0F;
};
static_assert(sizeof(Ripple) == 16);

namespace screen_distortion {
// The phase of the next resolved frame, in degrees.
[[nodiscard]] float next_phase(float degrees);
[[nodiscard]] Ripple ripple_at(float degrees);
}  // namespace screen_distortion

class ScreenDistortion {
 public:
  ScreenDistortion(RenderDevice& device, gpu::TextureFormat surface_format);

  // Switching off releases the scene target and restarts the wave.
  void set_active(bool active);
  [[nodiscard]] bool active() const { return active_; }
  // Where the frame draws while active; the target is made on the first
  // call and made again when the size changes.
  [[nodiscard]] gpu::View scene_view(std::uint32_t width, std::uint32_t height);
  // Steps the wave and copies the scene, rippled, to `target`.
  void resolve(const gpu::CommandEncoder& encoder, gpu::View target);

  [[nodiscard]] float phase() const { return phase_; }
  // The scene texture, when there is one.
  [[nodiscard]] const gpu::Texture* scene() const { return scene_.get(); }

 private:
  std::shared_ptr<gpu::Pipeline> pipeline_;
  gpu::BindGroupLayout layout_;
  std::shared_ptr<gpu::Sampler> sampler_;
  std::shared_ptr<gpu::Buffer> uniform_;
  std::shared_ptr<gpu::Texture> scene_;
  gpu::BindGroup bind_group_;
  float phase_ = 0.0F;
  bool active_ = false;
};

}  // namespace kelvanor::renderer
