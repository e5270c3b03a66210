// Lights the carrying unit's weapon, makes its body translucent, or rings
// it with outlined or scaled ghost copies of itself: reflection rings that
// run outwards, green outlines that ramp in, or one pulsing white outline.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace kelvanor::effects {

namespace multibody {

// Outlines that move outwards from the body and wrap back.
struct ReflectRings {
  float spacing = 0.0F;
  float wrap = 0.0F;
  float speed = 0.0F;        // outline per frame
  float start_alpha = 0.0F;  // 0..255 at outline 0
  float alpha_slope = 0.0F;  // alpha lost per unit of outline
  std::uint8_t count = 0;
};

// Additive outlines of growing width that ramp in together.
struct UndeadOutlines {
  float width_step = 0.0F;
  float ramp_frames = 0.0F;
  float top_alpha = 0.0F;
  std::uint8_t count = 0;
  std::array<std::uint8_t, 3> color{};
};

// One outline whose width swells and shrinks once per period.
struct PulseOutline {
  float base_width = 0.0F;
  float amplitude = 0.0F;
  float period = 0.0F;  // frames
  std::array<std::uint8_t, 3> color{};
};

// Copies scaled up step by step, fading with each step.
struct ScaledCopies {
  float scale_step = 0.0F;
  float start_alpha = 0.0F;
  float alpha_step = 0.0F;
  bool additive = false;
  bool behind = false;
  std::uint8_t count = 0;
  std::array<std::uint8_t, 3> color{};
};

}  // namespace multibody

struct MultiBodyParams {
  std::optional<multibody::ReflectRings> reflect_rings;
  std::optional<multibody::UndeadOutlines> undead_outlines;
  std::optional<multibody::PulseOutline> pulse_outline;
  multibody::ScaledCopies scaled;
  float body_alpha = 1.0F;  // below 1: the body's alpha for the whole life
  float end_frame = 0.0F;
  std::uint8_t weapon_light = 0;  // code 1 blinks every other frame
  bool takes_duration = false;
};

// The preset of an identifier shown by this kind; none for others.
[[nodiscard]] const MultiBodyParams* multibody_params(models::enums::EffectId id);

class MultiBodyEffect : public Effect {
 public:
  // `life_frames` is kept only by presets that take the duration.
  MultiBodyEffect(const MultiBodyParams& params, std::optional<float> life_frames);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  [[nodiscard]] std::uint8_t body_weapon_light() const override;
  [[nodiscard]] std::optional<BodyVertical> body_vertical() const override;
  [[nodiscard]] std::optional<std::vector<BodyCopy>> body_copies() const override;

  // The rings' copies; possibly none of them visible.
  [[nodiscard]] std::vector<BodyCopy> reflect_copies(const multibody::ReflectRings& rings) const;
  [[nodiscard]] std::vector<BodyCopy> undead_copies(const multibody::UndeadOutlines& lines) const;

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }

 private:
  MultiBodyParams params_;
  std::optional<float> life_frames_;
  float elapsed_ = 0.0F;
};

}  // namespace kelvanor::effects
