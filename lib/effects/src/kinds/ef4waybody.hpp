// Four fading copies of the carrying unit's body that fly apart to the
// four sides.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include "kinds/frame_clock.hpp"

#include <optional>
#include <vector>

namespace kelvanor::effects {

class Ef4wayBodyEffect : public FrameClockEffect {
 public:
  Ef4wayBodyEffect() noexcept : FrameClockEffect(90.0F) {}

  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;
};

}  // namespace kelvanor::effects
