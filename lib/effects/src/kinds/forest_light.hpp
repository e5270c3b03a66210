// Slanted shafts of light through a forest canopy (`EF_FORESTLIGHT` to
// `EF_FORESTLIGHT4`, lasting until removed) and the brief timed shaft of a
// dropped item (`EF_ITEM_LIGHT`, over at frame 180).
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <cstdint>
#include <string_view>

namespace kelvanor::effects {

struct ForestLightParams {
  std::string_view texture;
  std::array<float, 4> radii{};  // one per shaft
  Float3 color{};
  float alpha = 0.0F;  // 0..255
  Float3 offset{};     // from the position to the top of the shafts
  bool timed = false;  // fades in and out and ends at frame 180
};

// `EF_FORESTLIGHT`, `EF_FORESTLIGHT2`, `EF_FORESTLIGHT3`, `EF_FORESTLIGHT4`,
// `EF_ITEM_LIGHT`, in that order.
extern const std::array<ForestLightParams, 5> kForestLightPresets;

class ForestLightEffect : public Effect {
 public:
  ForestLightEffect(Float3 position, const ForestLightParams& params)
      : params_(params), position_(position) {}

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::uint32_t frames() const noexcept { return frames_; }

 private:
  ForestLightParams params_;
  Float3 position_{};
  float age_ = 0.0F;  // seconds
  std::uint32_t frames_ = 0;
};

}  // namespace kelvanor::effects
