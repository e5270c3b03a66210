// The cold hit: two frosty smoke puffs and nine ice shards flung out of the
// struck point. The shards are fixed, the same on every hit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

namespace kelvanor::effects {

class ColdHitEffect : public Effect {
 public:
  explicit ColdHitEffect(Float3 position) : position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds

 private:
  Float3 position_{};
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
