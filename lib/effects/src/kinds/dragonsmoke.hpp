// Chimney smoke (`EF_DRAGONSMOKE`): a puff every 0.35 s that rises and
// drifts toward the target for 1.8 s. Never ends by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <vector>

namespace kelvanor::effects {

class DragonsmokeEffect : public Effect {
 public:
  DragonsmokeEffect(Float3 origin, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // Birth times in seconds, oldest first.
  [[nodiscard]] const std::vector<float>& puffs() const noexcept { return puffs_; }

 private:
  std::vector<float> puffs_;
  std::array<float, 2> direction_{};  // unit (x, z) toward the target, or zero
  Float3 position_{};
  float age_ = 0.0F;  // seconds
  float next_puff_ = 0.0F;
};

}  // namespace kelvanor::effects
