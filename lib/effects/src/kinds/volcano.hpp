// The stacked cones of the elemental ground skills: four cone walls around
// the spot that widen, turn and lean outwards while they fade in to a peak
// and out again. A pure function of the elapsed time; ends when the fade-out
// reaches 0 (frame 60 or 110 by identifier).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <string_view>

namespace kelvanor::effects {

struct VolcanoParams {
  std::string_view texture;
  float radius = 0.0F;      // slant length of the cones
  float start_tilt = 0.0F;  // degrees
  float fade_in = 0.0F;     // alpha per frame, 0 to 255
  float fade_out = 0.0F;    // alpha per frame, 0 to 255
  float peak = 0.0F;        // alpha, 0 to 255; not negative
  float base = 1.6F;        // bottom radius of the first cone
  float step = 1.6F;        // bottom radius added per cone
  float wave_factor = -1.0F;
  float tilt_rate = 1.0F;  // degrees per frame
  float unused = 0.0F;     // carried, never read

  // The frame the cones have faded out by.
  [[nodiscard]] float finish_frame() const noexcept { return peak / fade_in + peak / fade_out; }
};

namespace volcano {

// The cones of `EF_GANBANTEIN`, `EF_VOLCANO`, `EF_DELUGE`, `EF_VIOLENTGALE`,
// `EF_LANDPROTECTOR` and `EF_GUMGANG3`; null for other identifiers.
[[nodiscard]] const VolcanoParams* params(models::enums::EffectId id);

}  // namespace volcano

class VolcanoEffect : public Effect {
 public:
  VolcanoEffect(Float3 origin, const VolcanoParams& params) : params_(params), origin_(origin) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  // The cones' alpha (0 to 1) and lean (degrees) at a frame.
  [[nodiscard]] float alpha_at(float frame) const noexcept;
  [[nodiscard]] float tilt_at(float frame) const noexcept;

 private:
  VolcanoParams params_;
  Float3 origin_{};
  float elapsed_ = 0.0F;  // seconds
};

}  // namespace kelvanor::effects
