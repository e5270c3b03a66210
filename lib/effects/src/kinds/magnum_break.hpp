// A magnum break: a yellow ring that opens over the screen while a fiery
// half dome swells around the caster, both fading in over 15 frames and out
// over the next 15; the blast shakes the camera once. Ends at half a second.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <optional>

namespace kelvanor::effects {

class MagnumBreakEffect : public Effect {
 public:
  explicit MagnumBreakEffect(Float3 origin) : origin_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  std::optional<CameraShake> take_camera_shake() override;

 private:
  Float3 origin_{};
  float elapsed_ = 0.0F;  // seconds
  bool shake_taken_ = false;
};

}  // namespace kelvanor::effects
