// The bowling bash hit: a yellow ground ring that spreads and fades, and two
// blue rings tilted toward the attacker that swell one after the other.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>

namespace kelvanor::effects {

namespace bowling_bash {

struct TiltedRing {
  float start = 0.0F;   // frame
  float length = 0.0F;  // frames
  float tilt = 0.0F;    // radians
  float alpha = 0.0F;

  friend bool operator==(const TiltedRing&, const TiltedRing&) = default;
};

}  // namespace bowling_bash

class BowlingBashEffect : public Effect {
 public:
  // At the target, the rings tilted toward the source.
  BowlingBashEffect(Float3 source, Float3 target);
  // At the point, untilted in direction.
  explicit BowlingBashEffect(Float3 point) : BowlingBashEffect(point, point) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<bowling_bash::TiltedRing, 2>& rings() const noexcept {
    return rings_;
  }

 private:
  Float3 position_{};
  std::array<bowling_bash::TiltedRing, 2> rings_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
