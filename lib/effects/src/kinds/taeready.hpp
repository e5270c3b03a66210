// Two blue additive copies of the carrying unit's body that glow up, hold
// and fade as a stance is readied.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include "kinds/frame_clock.hpp"

#include <optional>
#include <vector>

namespace kelvanor::effects {

class TaeReadyEffect : public FrameClockEffect {
 public:
  TaeReadyEffect() noexcept : FrameClockEffect(50.0F) {}

  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;
};

}  // namespace kelvanor::effects
