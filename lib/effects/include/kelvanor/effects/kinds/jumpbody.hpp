// Lifts the carrying unit off the screen and back: rising, it flies up and
// fades after a wait; landing, it drops in from high above, spinning.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>

#include <optional>

namespace kelvanor::effects {

class JumpBodyEffect : public Effect {
 public:
  explicit JumpBodyEffect(bool landing) : landing_(landing) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<BodyVertical> body_vertical() const override;
  [[nodiscard]] std::optional<float> body_angle() const override;

 private:
  float elapsed_ = 0.0F;
  bool landing_ = false;
};

}  // namespace kelvanor::effects
