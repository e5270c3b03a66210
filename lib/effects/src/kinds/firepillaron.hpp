// A fire pillar standing on the ground: three nested red cylinders, the
// inner ones taller, turning 3 degrees per frame.
//
// Threads: main thread. Failure: none.
#pragma once

#include "kinds/standing_wall.hpp"

namespace kelvanor::effects {

class FirePillarOnEffect : public StandingWallEffect {
 public:
  explicit FirePillarOnEffect(Float3 position) noexcept : StandingWallEffect(position) {}

  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
};

}  // namespace kelvanor::effects
