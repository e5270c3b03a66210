// First aid: a pulsing star over the unit that fades in over 20 frames,
// holds, fades out after frame 100 and ends at frame 180.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class FirstaidEffect : public Effect {
 public:
  explicit FirstaidEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float alpha() const noexcept { return alpha_; }

 private:
  Float3 position_{};
  float rotation_deg_ = 0.0F;
  float elapsed_ = 0.0F;  // frames
  float alpha_ = 0.0F;
  float pulse_deg_ = 0.0F;
};

}  // namespace kelvanor::effects
