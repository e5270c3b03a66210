// A safety wall: an open blue box of scrolling glass around the spot that
// fades in over 6 frames, shown together with its own effect animation.
//
// Threads: main thread. Failure: none.
#pragma once

#include "kinds/standing_wall.hpp"

#include <optional>
#include <string>

namespace kelvanor::effects {

class GlasswallEffect : public StandingWallEffect {
 public:
  explicit GlasswallEffect(Float3 position) noexcept : StandingWallEffect(position) {}

  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override { return "safetywall"; }
};

}  // namespace kelvanor::effects
