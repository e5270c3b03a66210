// The lock-on mark: two crossed reticles lying flat under a target, turning
// and shrinking from 3.75 to 1 times the target's radius over 22 frames,
// blinking from white to red. It runs until it is removed.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>

namespace kelvanor::effects {

class LockonEffect : public Effect {
 public:
  // `radius`: half the larger side of the target's size, or 8 without one.
  LockonEffect(Float3 position, float radius) : position_(position), radius_(radius) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(Float3 position) override { position_ = position; }

  // The green and blue of the mark, 0 to 254: falls by 5 a frame, then
  // holds at 254 for 20 frames and falls again from 249.
  [[nodiscard]] std::int32_t level() const noexcept { return level_; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float radius_ = 0.0F;
  float elapsed_ = 0.0F;
  std::int32_t level_ = 150;
  std::int32_t hold_ = 0;
  float accumulator_ = 0.0F;  // frames not yet stepped
};

}  // namespace kelvanor::effects
