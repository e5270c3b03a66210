// Drifting sand: grains blown out over an area during its first second,
// each drifting on its own slanted course and fading in its last third.
// Grains are born on whole frames since creation, however the frame time is
// split into updates. Ends after frame 180 once every grain is gone.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <vector>

namespace kelvanor::effects {

namespace sandwind {

struct Particle {
  float x_offset = 0.0F;
  float z_offset = 0.0F;
  float x_velocity = 0.0F;  // per frame
  float z_velocity = 0.0F;
  float age = 0.0F;  // frames
  float y_offset = 0.0F;
  float life = 0.0F;  // frames
};

}  // namespace sandwind

class SandwindEffect : public Effect {
 public:
  explicit SandwindEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<sandwind::Particle>& particles() const noexcept {
    return particles_;
  }
  // Grains born so far.
  [[nodiscard]] std::uint32_t spawned() const noexcept { return spawned_; }

 private:
  void spawn();

  std::vector<sandwind::Particle> particles_;
  Float3 origin_{};
  float frames_ = 0.0F;
  std::int32_t last_frame_ = -1;
  std::uint32_t state_ = 0;
  std::uint32_t spawned_ = 0;
};

}  // namespace kelvanor::effects
