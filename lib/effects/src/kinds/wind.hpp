// A wind swirl (`EF_WIND`): four ring walls that turn, widen and brighten in
// whole frame steps, gone after 300 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/radial_emitter.hpp>

#include <cstdint>

namespace kelvanor::effects {

class WindEffect : public Effect {
 public:
  explicit WindEffect(Float3 origin);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // `age` is the ring's step count, `start_angle` and `sweep` in degrees.
  [[nodiscard]] const RadialEmitter& rings() const noexcept { return rings_; }
  [[nodiscard]] std::uint32_t steps() const noexcept { return steps_; }

 private:
  RadialEmitter rings_;
  Float3 origin_{};
  float frames_ = 0.0F;
  std::uint32_t steps_ = 0;
};

}  // namespace kelvanor::effects
