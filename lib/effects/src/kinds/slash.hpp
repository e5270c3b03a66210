// Crossed light blades that sweep out from a point, rise and fade. Other
// kinds embed one and step it themselves.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <span>
#include <string_view>

namespace kelvanor::effects {

struct SlashParams {
  std::span<const float> start_angles_deg;  // each gives four blades a quarter turn apart
  std::string_view texture;
  float reach_growth = 0.0F;  // outer radius gained per frame beyond the inner one's
  float height_base = 0.0F;
  float height_limit = 0.0F;
  float height_rate = 0.0F;  // per frame
  float fade_length = 0.0F;  // frames of the fade; also sets the life
};

// The blades of EF_STOPEFFECT and EF_KAIZEL; null for other identifiers.
[[nodiscard]] const SlashParams* slash_params(models::enums::EffectId id);
// The blades the super angel shows once its wings are out.
[[nodiscard]] const SlashParams& super_angel_slash_params();

class SlashEffect : public Effect {
 public:
  SlashEffect(Float3 position, const SlashParams& params) : params_(params), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // Moves the blades' clock by `frames` without finishing them, for kinds
  // that embed the slash and end it themselves.
  void advance(float frames) noexcept { frames_ += frames; }
  [[nodiscard]] float frames() const noexcept { return frames_; }
  // The frame at which the blades have faded out.
  [[nodiscard]] float end_frame() const noexcept;

 private:
  SlashParams params_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
