// A picture that pops up above a unit, pulses and fades: the tarot cards and
// the slow-cast clock, which follow their unit. `CardPopupEffect` holds the
// timing and the drawing that the result pictures share.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct CardParams {
  std::string_view texture;
  float width = 0.0F;  // size at rest
  float height = 0.0F;
  float y_offset = 0.0F;  // added to y when drawn: negative is above
  float fade_in = 0.0F;   // frames
  float hold = 0.0F;      // frames
  float fade_out = 0.0F;  // frames
  float max_alpha = 0.0F;
  float pulse_amplitude = 0.0F;  // relative size change
  float pulse_speed = 0.0F;      // degrees of the pulse's sine per frame
};

// The card of a tarot or slow-cast identifier; none for other identifiers.
[[nodiscard]] std::optional<CardParams> tarot_card_params(models::enums::EffectId id);

class CardPopupEffect : public Effect {
 public:
  CardPopupEffect(CardParams params, Float3 position) : params_(params), position_(position) {}

  // One pulsing billboard while the card's opacity is above 0.
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 protected:
  // Adds the frame's time; answers the frames since creation.
  float advance(const FrameContext& context);
  [[nodiscard]] const CardParams& params() const { return params_; }
  void move_to(Float3 position) { position_ = position; }

 private:
  CardParams params_;
  Float3 position_{};
  float frames_ = 0.0F;
};

class TarotCardEffect final : public CardPopupEffect {
 public:
  using CardPopupEffect::CardPopupEffect;

  // Finished once faded in, held and faded out.
  bool update(const FrameContext& context) override;
  void set_position(std::array<float, 3> position) override { move_to(position); }
};

}  // namespace kelvanor::effects
