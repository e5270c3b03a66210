// A spiralling cone of sparks: two sparks, born at frames 0 and 130, each
// winding up and outwards from below the ground while its turn slows, and
// fading over its last 30 frames. Ends after frame 430 once both are gone.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>
#include <vector>

namespace kelvanor::effects {

namespace cone {

struct Particle {
  float age = 0.0F;    // frames
  float angle = 0.0F;  // degrees
  float spin = 0.0F;   // degrees per frame
  float radius = 0.0F;
  float height = 0.0F;  // y offset before scaling
  float rise = 0.0F;    // change of `height` per frame
};

}  // namespace cone

class ConeEffect : public Effect {
 public:
  explicit ConeEffect(Float3 origin) : origin_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<cone::Particle>& particles() const noexcept { return particles_; }
  [[nodiscard]] std::uint32_t spawned() const noexcept { return spawned_; }

 private:
  std::vector<cone::Particle> particles_;
  Float3 origin_{};
  float frames_ = 0.0F;
  std::int32_t last_frame_ = -1;
  std::uint32_t spawned_ = 0;
};

}  // namespace kelvanor::effects
