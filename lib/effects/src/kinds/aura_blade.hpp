// The aura blade: a white and yellow casting circle at the unit's feet.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/saint_casting.hpp"

#include <array>

namespace kelvanor::effects {

// The circle's look.
[[nodiscard]] const SaintCastingParams& aura_blade_look();

class AuraBladeEffect : public Effect {
 public:
  explicit AuraBladeEffect(Float3 position) : circle_(position, aura_blade_look()) {}

  bool update(const FrameContext& context) override { return circle_.update(context); }
  void collect_draws(EffectDrawList& list, const EffectView& view) const override {
    circle_.collect_draws(list, view);
  }
  void set_position(std::array<float, 3> position) override { circle_.set_position(position); }

  [[nodiscard]] const SaintCastingEffect& circle() const noexcept { return circle_; }

 private:
  SaintCastingEffect circle_;
};

}  // namespace kelvanor::effects
