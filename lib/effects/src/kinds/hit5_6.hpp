// Two crossed lens streaks that spin to a stop, narrow and lengthen where a
// blow lands. Their sizes are drawn from the spot, so one spot always shows
// the same cross.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>

namespace kelvanor::effects {

struct HitCrossParams {
  float width_min = 0.0F;
  float width_max = 0.0F;
  float length_min = 0.0F;
  float length_max = 0.0F;
  float length_speed_factor = 0.0F;
  float length_accel_factor = 0.0F;
  float fade_frames = 0.0F;
  float base_angle = 0.0F;  // radians
};

// The cross of EF_HIT5 or EF_HIT6; null for other identifiers.
[[nodiscard]] const HitCrossParams* hit_cross_params(models::enums::EffectId id);

namespace hit_cross {

struct Streak {
  float angle = 0.0F;          // radians
  float angular_speed = 0.0F;  // radians per frame
  float angular_accel = 0.0F;  // radians per frame²
  float width = 0.0F;
  float length = 0.0F;
  float width_speed = 0.0F;   // per second
  float length_speed = 0.0F;  // per frame
  float length_accel = 0.0F;  // per frame²

  friend bool operator==(const Streak&, const Streak&) = default;
};

}  // namespace hit_cross

class HitCrossEffect : public Effect {
 public:
  HitCrossEffect(Float3 position, const HitCrossParams& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] const std::array<hit_cross::Streak, 2>& streaks() const noexcept {
    return streaks_;
  }
  [[nodiscard]] std::uint32_t seed() const noexcept { return seed_; }

 private:
  Float3 position_{};
  HitCrossParams params_;
  std::array<hit_cross::Streak, 2> streaks_{};
  float elapsed_ = 0.0F;  // seconds
  float lifetime_ = 0.28333333F;
  std::uint32_t seed_ = 0;
  bool started_ = false;
};

}  // namespace kelvanor::effects
