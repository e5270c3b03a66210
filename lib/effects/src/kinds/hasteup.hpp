// A unit's haste: a burst of spikes at its feet and four sparks that
// spiral up round it, speeding as they go.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/spike_burst.hpp"

#include <array>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace hasteup {

struct OrbitParticle {
  float angle_deg = 0.0F;
  float age = 0.0F;  // frames
  float height = 0.0F;
  float speed = 0.0F;  // height per frame
};

}  // namespace hasteup

class HasteUpEffect : public Effect {
 public:
  explicit HasteUpEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] std::span<const hasteup::OrbitParticle> orbit() const noexcept { return orbit_; }
  [[nodiscard]] const SpikeBurst& burst() const noexcept { return burst_; }

 private:
  SpikeBurst burst_;
  std::vector<hasteup::OrbitParticle> orbit_;
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
