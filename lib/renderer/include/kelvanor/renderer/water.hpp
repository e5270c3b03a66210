// A map's water: a wave-animated, semi-transparent sheet at the water level,
// drawn in the frame's "water" pass after the world and the sprites.
//
// The sheet comes with the water renderer; until then no water renderer can
// be made.
//
// Threads: main thread only.
// Failure: nothing here fails.
#pragma once

#include <kelvanor/renderer/gpu.hpp>

namespace kelvanor::renderer {

class TextureCache;

namespace water {

// The wave phase in degrees at `time` seconds, for a wave speed in degrees
// per tick of 1/120 s, in (-180, 180].
[[nodiscard]] float wave_phase(float time, float wave_speed);

}  // namespace water

class WaterRenderer {
 public:
  // Writes the wave uniform with the phase for `time` seconds.
  void update(float time);
  // Records the water draw.
  void render(gpu::RenderPass& pass, const gpu::BindGroup& globals, const TextureCache& textures,
              float time) const;

  [[nodiscard]] float wave_speed() const { return wave_speed_; }

 private:
  WaterRenderer() = default;
  float wave_speed_ = 2.0F;
};

}  // namespace kelvanor::renderer
