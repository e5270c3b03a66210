// Sparks that rise round a unit whose speed is raised: two crossed upright
// quads each, blue and gold by turns. No spark is stored; each is worked
// out afresh every frame from its index, so the effect holds only its
// position and clock.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include "kinds/frame_clock.hpp"

#include <array>

namespace kelvanor::effects {

// Moves an effect that is drawn round one stored position: the new position
// replaces the old one. The sparks here and the basilica's walls share it.
inline void replace_effect_position(Float3& stored, std::array<float, 3> position) noexcept {
  stored = position;
}

// Ends at frame 100, cutting off the sparks born after frame 50.
class AgiUpEffect : public FrameClockEffect {
 public:
  explicit AgiUpEffect(Float3 origin) noexcept : FrameClockEffect(100.0F), position_(origin) {}

  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override {
    replace_effect_position(position_, position);
  }

  [[nodiscard]] Float3 position() const noexcept { return position_; }

 private:
  Float3 position_{};
};

}  // namespace kelvanor::effects
