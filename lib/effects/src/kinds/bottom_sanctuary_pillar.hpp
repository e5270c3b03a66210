// The square light column of a sanctuary: it rises over its first 90 frames,
// sways in height with a phase taken from the spot, fades in over 15 frames
// and finishes at 99.99 seconds.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class BottomSanctuaryPillarEffect : public Effect {
 public:
  explicit BottomSanctuaryPillarEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float phase() const noexcept { return phase_; }      // degrees
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;
  float phase_ = 0.0F;
};

}  // namespace kelvanor::effects
