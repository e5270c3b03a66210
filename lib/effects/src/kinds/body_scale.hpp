// Shrinks or grows the carrying unit along a sine ease between its normal
// size and half or one and a half of it.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>

namespace kelvanor::effects {

struct BodyScaleParams {
  float phase = 0.0F;  // 0 (normal size) to 45 (fully changed)
  float rate = 0.0F;   // phase per frame
  bool shrink = false;
  bool ends_at_zero = false;  // finished once the phase is back at 0
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const BodyScaleParams* body_scale_params(models::enums::EffectId id);

class BodyScaleEffect : public Effect {
 public:
  explicit BodyScaleEffect(const BodyScaleParams& params) : params_(params) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::optional<float> body_scale() const override;

  [[nodiscard]] float phase() const noexcept { return params_.phase; }

 private:
  BodyScaleParams params_;
};

}  // namespace kelvanor::effects
