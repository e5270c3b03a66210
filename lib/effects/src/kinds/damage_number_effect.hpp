// An effect that draws nothing and asks the runtime, once, to show the
// carrying unit's damage numbers in its colour; it lives half a second.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>

namespace kelvanor::effects {

// The number colour (red, green, blue in 0..1) of a damage-number
// identifier; none for other identifiers.
[[nodiscard]] std::optional<Float3> damage_number_color(models::enums::EffectId id);

class DamageNumberEffect : public Effect {
 public:
  explicit DamageNumberEffect(Float3 color) : color_(color) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  std::optional<NumberRequest> take_number_request() override;

 private:
  Float3 color_{};
  float frames_ = 0.0F;
  bool pending_ = true;
};

}  // namespace kelvanor::effects
