// A lightning ball thrown at a target: it crosses the horizontal distance in
// 20 frames under a faint glow, its picture changing every frame, and ends
// within 3 units of the target. Over 3 units or less it stays at the origin,
// growing and fading for a second.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>

#include <array>
#include <string_view>

namespace kelvanor::effects {

// The ball's pictures, one per frame in turn.
inline constexpr std::array<std::string_view, 6> kYupitelBallTextures{
    "thunder_ball_a.bmp", "thunder_ball_b.bmp", "thunder_ball_c.bmp",
    "thunder_ball_d.bmp", "thunder_ball_e.bmp", "thunder_ball_f.bmp"};

class YupitelEffect : public Effect {
 public:
  YupitelEffect(Float3 origin, Float3 target);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] float elapsed() const noexcept { return elapsed_; }  // seconds
  [[nodiscard]] Float3 velocity() const noexcept { return velocity_; }
  [[nodiscard]] bool travels() const noexcept { return travels_; }

 private:
  Float3 origin_{};
  Float3 target_{};
  float elapsed_ = 0.0F;
  Float3 velocity_{};
  bool travels_ = false;
};

}  // namespace kelvanor::effects
