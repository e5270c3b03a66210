// A drunk potion that plays an effect-animation overlay and raises a
// potion column from a start frame.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/potion_pillar.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvanor::effects {

class PotionConEffect : public Effect {
 public:
  // `pillar_start` and `end` in frames; `overlay` names the animation.
  PotionConEffect(Float3 position, float scale, std::uint32_t pillar_duration, float pillar_start,
                  float end, std::string_view overlay)
      : scale_(scale),
        pillar_duration_(pillar_duration),
        pillar_start_(pillar_start),
        end_(end),
        overlay_(overlay),
        position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<std::string> str_overlay() const override {
    return std::string(overlay_);
  }

  [[nodiscard]] const std::optional<PotionPillarEffect>& pillar() const noexcept { return pillar_; }

 private:
  float scale_ = 0.0F;
  std::uint32_t pillar_duration_ = 0;
  float pillar_start_ = 0.0F;
  float end_ = 0.0F;
  std::string_view overlay_;
  Float3 position_{};
  float elapsed_ = 0.0F;  // seconds
  std::optional<PotionPillarEffect> pillar_;
};

}  // namespace kelvanor::effects
