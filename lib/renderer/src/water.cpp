#include <kelvanor/renderer/water.hpp>

#include <cmath>

namespace kelvanor::renderer {

float water::wave_phase(float time, float wave_speed) {
  float phase = std::fmod(time * wave_speed * 120.0F, 360.0F);
  if (phase < 0.0F) phase += 360.0F;
  if (phase > 180.0F) phase -= 360.0F;
  return phase;
}

void WaterRenderer::update(float /*time*/) {}

void WaterRenderer::render(gpu::RenderPass& /*pass*/, const gpu::BindGroup& /*globals*/,
                           const TextureCache& /*textures*/, float /*time*/) const {}

}  // namespace kelvanor::renderer
