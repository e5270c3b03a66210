// The second safety wall: three upright pink rings around the spot that
// grow to their full height and alpha over 24 frames, shown together with
// its own effect animation.
//
// Threads: main thread. Failure: none.
#pragma once

#include "kinds/standing_wall.hpp"

#include <optional>
#include <string>

namespace kelvanor::effects {

class Glasswall2Effect : public StandingWallEffect {
 public:
  explicit Glasswall2Effect(Float3 position) noexcept : StandingWallEffect(position) {}

  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override { return "SafetyWall"; }
};

}  // namespace kelvanor::effects
