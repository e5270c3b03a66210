// Lifts the carrying unit off the screen and back: rising, it flies up and
// fades after a wait; landing, it drops in from high above, spinning.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include "kinds/frame_clock.hpp"

#include <optional>

namespace kelvanor::effects {

class JumpBodyEffect : public FrameClockEffect {
 public:
  // Landing ends at frame 35, rising at 600.
  explicit JumpBodyEffect(bool landing) noexcept
      : FrameClockEffect(landing ? 35.0F : 600.0F), landing_(landing) {}

  [[nodiscard]] std::optional<BodyVertical> body_vertical() const override;
  [[nodiscard]] std::optional<float> body_angle() const override;

 private:
  bool landing_ = false;
};

}  // namespace kelvanor::effects
