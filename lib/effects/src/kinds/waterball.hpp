// The water splash: one picture of three, changing every 5 frames, rising
// 25 units above its unit over 250 frames.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

inline constexpr std::array<std::string_view, 3> kWaterballTextures{
    "water_out_a.bmp", "water_out_b.bmp", "water_out_c.bmp"};

class WaterballEffect : public Effect {
 public:
  explicit WaterballEffect(Float3 position);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  // Follows the unit, 5 units above it.
  void set_position(Float3 position) override;

  [[nodiscard]] float frames() const noexcept { return frames_; }

 private:
  Float3 position_{};  // 5 units above the spawn point
  float frames_ = 0.0F;
};

}  // namespace kelvanor::effects
