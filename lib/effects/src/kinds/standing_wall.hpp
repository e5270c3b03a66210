// The state and clock the standing walls share (the safety walls, the fire
// pillar and the basilica): the spot they stand on and the frames since they
// rose. They never finish by themselves; the effect's lifetime ends them.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class StandingWallEffect : public Effect {
 public:
  bool update(const FrameContext& context) override {
    frames_ += context.dt * 60.0F;
    return false;
  }

  [[nodiscard]] Float3 position() const noexcept { return position_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 protected:
  explicit StandingWallEffect(Float3 position) noexcept : position_(position) {}

  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
