// Ten white additive copies of the carrying unit's body, each a little
// larger, that light up one after another and go out in turn.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include "kinds/frame_clock.hpp"

#include <optional>
#include <vector>

namespace kelvanor::effects {

class AsuraBodyEffect : public FrameClockEffect {
 public:
  AsuraBodyEffect() noexcept : FrameClockEffect(145.0F) {}

  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;
};

}  // namespace kelvanor::effects
