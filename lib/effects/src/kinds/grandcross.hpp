// A glowing cross on the ground: four quarter-circle walls outlining it and
// two beams along its arms, rising with the sine of the frame and fading by
// frame 110.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <string_view>

namespace kelvanor::effects {

struct GrandcrossParams {
  std::string_view wall_texture;
  std::string_view bar_texture;
  Float3 rgb{};     // of the walls
  DrawBlend blend;  // of the walls
};

// The look of EF_GRANDCROSS or EF_GRANDCROSS2; null for other identifiers.
[[nodiscard]] const GrandcrossParams* grandcross_params(models::enums::EffectId id);

class GrandcrossEffect : public Effect {
 public:
  GrandcrossEffect(Float3 position, const GrandcrossParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

 private:
  GrandcrossParams params_;
  Float3 position_{};
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
