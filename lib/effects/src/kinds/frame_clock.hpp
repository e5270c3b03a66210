// The clock of the kinds that only count frames: each update adds the
// frame's seconds times 60 and the effect ends at a fixed frame. Kinds built
// on it answer from the clock alone and, unless they say otherwise, draw
// nothing of their own.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class FrameClockEffect : public Effect {
 public:
  bool update(const FrameContext& context) override {
    elapsed_ += context.dt * 60.0F;
    return elapsed_ >= end_frame_;
  }
  void collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const override {}

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // frames

 protected:
  explicit FrameClockEffect(float end_frame) noexcept : end_frame_(end_frame) {}

 private:
  float end_frame_ = 0.0F;
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
