// A waterfall: four scrolling sheets of five stacked tiles and, for the
// plain falls, drifting mist at the foot. Never ends by itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

struct WaterfallParams {
  Float4 color{};
  std::array<std::string_view, 3> textures{};
  std::uint32_t mist_groups = 0;  // 16 mist particles per group
  std::uint32_t period = 0;       // frames of the front sheet's scroll
  std::uint32_t period_step = 0;  // shorter by this for each sheet behind
  DrawBlend blend;
  bool rotated = false;  // sheets run along z
  bool narrow = false;
  bool reverse = false;  // scrolls upward
};

// `EF_WATERFALL`, `EF_WATERFALL_90`, `EF_WATERFALL_SMALL`,
// `EF_WATERFALL_SMALL_90`, `EF_WATERFALL_T2`, `EF_WATERFALL_T2_90`,
// `EF_WATERFALL_SMALL_T2`, `EF_WATERFALL_SMALL_T2_90`, `EF_BLUEFALL`,
// `EF_BLUEFALL_90`, `EF_FASTBLUEFALL`, `EF_FASTBLUEFALL_90`, in that order.
extern const std::array<WaterfallParams, 12> kWaterfallPresets;

struct Mist {
  float phase_a = 0.0F;
  float phase_b = 0.0F;
  float rate_a = 0.0F;
  float rate_b = 0.0F;
  float dx = 0.0F;
  float dy = 0.0F;
  float dz = 0.0F;
  std::uint32_t generation = 0;
};

class WaterfallEffect : public Effect {
 public:
  WaterfallEffect(Float3 origin, const WaterfallParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::vector<Mist>& mists() const noexcept { return mists_; }

 private:
  std::vector<Mist> mists_;
  WaterfallParams params_;
  Float3 origin_{};
  float age_ = 0.0F;  // frames
};

}  // namespace kelvanor::effects
