// Wind swirls that fly out from an attacker: one straight at the target,
// two that curve round onto it, a fan of eight small ones that home in, or
// five that grow in a cross around the origin. Each swirl fades in, turns,
// leaves three fading after-images and fades out. With origin and target
// equal nothing moves and only the swirl itself is drawn.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kelvanor::effects {

namespace stin {

// Alphas are on the 0 to 255 scale; per-tick values are per 1/60 s.
struct StinStyle {
  // 0 one swirl at the target, 1 two at right angles to it, 2 a fan of
  // `swirl_count`, 3 five in a cross spawned over the first five ticks.
  std::uint64_t mode = 0;
  std::uint64_t swirl_count = 0;
  Float3 rgb{};
  float speed = 0.0F;  // world units per tick
  // A swirl's half size is size_base + size_spread × k × 0.1, k random in 0..10.
  float size_base = 0.0F;
  float size_spread = 0.0F;
  float fade_in = 0.0F;  // alpha gained per tick
  float alpha_max = 0.0F;
  float fade_out = 0.0F;   // alpha lost per tick
  std::uint32_t hold = 0;  // ticks before a swirl may fade out
  bool homing = false;     // swirls steer towards the target
  bool grows = false;      // swirls speed up while they live
};

struct SwirlSample {
  Float3 point{};
  float alpha = 0.0F;
  float rotation = 0.0F;  // radians

  friend bool operator==(const SwirlSample&, const SwirlSample&) = default;
};

struct Swirl {
  // 0 is the swirl now, 1 to 3 its fading after-images.
  std::array<SwirlSample, 4> samples{};
  std::uint32_t age = 0;  // ticks
  // Radians in the (x, z) plane from the x axis: x grows with its cosine,
  // z with its sine.
  float heading = 0.0F;
  float spin = 0.0F;
  float half_size = 0.0F;
  float speed = 0.0F;
  bool arrived = false;
  bool active = true;

  friend bool operator==(const Swirl&, const Swirl&) = default;
};

// The style of EF_STIN, EF_STIN2, EF_STIN4 or EF_STIN5; null for other
// identifiers.
[[nodiscard]] const StinStyle* stin_style(models::enums::EffectId id);

}  // namespace stin

class StinEffect : public Effect {
 public:
  StinEffect(Float3 origin, Float3 target, const stin::StinStyle& style);

  // Appends one swirl. `index` places the swirls of the cross (1 to 4 are
  // 5 units to +x, -x, +z, -z); `side` (-1, 0 or 1) picks the way it turns
  // off the line to the target.
  void spawn_swirl(float index, float side);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const stin::Swirl> swirls() const noexcept { return swirls_; }
  [[nodiscard]] std::uint32_t ticks() const noexcept { return ticks_; }
  [[nodiscard]] std::uint32_t seed() const noexcept { return seed_; }
  // The ends differ by more than 0.001 in x or in z.
  [[nodiscard]] bool moving() const noexcept { return moving_; }

 private:
  void run_tick();
  void step_swirl(stin::Swirl& swirl) const;

  stin::StinStyle style_;
  std::vector<stin::Swirl> swirls_;
  Float3 origin_{};
  Float3 target_{};
  std::uint32_t ticks_ = 0;
  float accumulator_ = 0.0F;  // frames not yet run
  std::uint32_t seed_ = 0;
  bool moving_ = false;
};

}  // namespace kelvanor::effects
