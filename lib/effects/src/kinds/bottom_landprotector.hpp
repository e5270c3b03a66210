// A flat square lying just above an area whose size pulses, turned by the
// style's angle; its pulse starts at a phase from the spawn position. It
// never finishes by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/bottom_clock.hpp"

#include <string_view>

namespace kelvanor::effects {

struct BottomLandProtectorStyle {
  std::string_view texture;
  float size = 0.0F;
  float angle_offset = 0.0F;  // degrees
  float alpha = 0.0F;
  Float3 color{};      // r, g, b
  float speed = 0.0F;  // degrees of the pulse per frame
};

namespace bottom_landprotector {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] const BottomLandProtectorStyle* style(models::enums::EffectId id);

}  // namespace bottom_landprotector

class BottomLandProtectorEffect : public Effect {
 public:
  BottomLandProtectorEffect(Float3 position, const BottomLandProtectorStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float start() const noexcept { return start_; }

 private:
  BottomLandProtectorStyle style_;
  Float3 position_{};
  float start_ = 0.0F;  // degrees
  BottomClock clock_;
};

}  // namespace kelvanor::effects
