// The twisting ribbon of light of a song area: twenty quads along most of a
// small circle, turning and swaying, their heights an arch that pulses. Its
// height and phases come from the spawn position. It never finishes by
// itself.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include "kinds/bottom_clock.hpp"

#include <array>
#include <optional>
#include <string_view>

namespace kelvanor::effects {

struct BottomLightStyle {
  std::string_view texture;
  Float3 color{};  // r, g, b
};

namespace bottom_light {

// The style of an identifier drawn by this kind; none for others.
[[nodiscard]] std::optional<BottomLightStyle> style(models::enums::EffectId id);

}  // namespace bottom_light

class BottomLightEffect : public Effect {
 public:
  BottomLightEffect(Float3 position, const BottomLightStyle& style);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;
  void set_position(std::array<float, 3> position) override { position_ = position; }

  [[nodiscard]] float height() const noexcept { return height_; }
  [[nodiscard]] float alpha_level() const noexcept { return alpha_level_; }

 private:
  BottomLightStyle style_;
  Float3 position_{};
  float height_ = 0.0F;
  float spin_phase_ = 0.0F;   // degrees
  float sway_phase_ = 0.0F;   // degrees
  float alpha_level_ = 0.0F;  // 0..255
  BottomClock clock_;
};

}  // namespace kelvanor::effects
