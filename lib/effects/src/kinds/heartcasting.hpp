// Twenty red heal rings laid out as a heart around a unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/heal.hpp>

#include <vector>

namespace kelvanor::effects {

class HeartcastingEffect : public Effect {
 public:
  explicit HeartcastingEffect(Float3 position);

  // Steps every ring, also those that have finished; finished when every
  // ring answered finished in this update.
  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<HealEffect>& rings() const noexcept { return rings_; }

 private:
  std::vector<HealEffect> rings_;
};

}  // namespace kelvanor::effects
