// A short effect-sprite animation (a wink, a voice bubble) at its target,
// whose sprite row shows the direction it came from as the camera sees it.
//
// Threads: main thread. Failure: none; coinciding points take the row from
// the camera's yaw alone.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

// The sprite of a wink identifier; none for other identifiers.
[[nodiscard]] std::optional<std::string_view> wink_sprite(models::enums::EffectId id);

class WinkEffect : public Effect {
 public:
  WinkEffect(std::string_view sprite, Float3 from, Float3 to)
      : sprite_(sprite), from_(from), to_(to) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The sprite row, 0 to 3, for the frame's camera.
  [[nodiscard]] std::uint64_t row(const EffectView& view) const;

 private:
  std::string_view sprite_;
  Float3 from_{};
  Float3 to_{};
  float age_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
