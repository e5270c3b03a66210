// A drunk potion: a translucent column that grows upward out of the unit.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <cstdint>

namespace kelvanor::effects {

class PotionPillarEffect : public Effect {
 public:
  // `scale`: height growth per frame; `duration` in frames.
  PotionPillarEffect(Float3 position, float scale, std::uint32_t duration, float elapsed = 0.0F)
      : scale_(scale), duration_(duration), position_(position), elapsed_(elapsed) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The carrying kinds move the column's clock themselves.
  void advance_seconds(float dt) noexcept { elapsed_ += dt; }
  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }

 private:
  float scale_ = 0.0F;
  std::uint32_t duration_ = 0;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
