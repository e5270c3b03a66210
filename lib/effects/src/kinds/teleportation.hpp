// The teleport column (`EF_TELEPORTATION`): a narrowing column of light that
// shoots up and fades within 60 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class TeleportationEffect : public Effect {
 public:
  explicit TeleportationEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
