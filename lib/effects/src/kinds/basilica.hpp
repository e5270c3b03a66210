// The basilica: four nested square fences of translucent walls around the
// spot, rising over 90 frames. It follows its spawn when that is moved.
//
// Threads: main thread. Failure: none.
#pragma once

#include "kinds/agiup.hpp"
#include "kinds/standing_wall.hpp"

#include <array>

namespace kelvanor::effects {

class BasilicaEffect : public StandingWallEffect {
 public:
  explicit BasilicaEffect(Float3 position) noexcept : StandingWallEffect(position) {}

  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override {
    replace_effect_position(position_, position);
  }
};

}  // namespace kelvanor::effects
