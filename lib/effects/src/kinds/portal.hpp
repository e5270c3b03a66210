// The standing warp portal (`EF_PORTAL`): two turning columns of light over
// ground ripples that never stop; it lasts until its lifetime runs out or it
// is despawned.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/ready_portal.hpp"

namespace kelvanor::effects {

class PortalEffect : public Effect {
 public:
  explicit PortalEffect(Float3 position) : emitter_(position), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const ReadyPortalDiscEmitter& emitter() const noexcept { return emitter_; }
  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  ReadyPortalDiscEmitter emitter_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
