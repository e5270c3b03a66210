// Strike bursts: streaks of light shot
// out in every direction from the struck point after staggered delays
// (`TeihitEffect`), and darts that spin away from the target in the
// direction of the blow (`TeiHit2Effect`). Both step in fixed ticks of
// 1/60 s and end once every element has faded.
//
// Threads: main thread.
// Failure: none; a streak list built with a delay spread of 0 logs an error
// and spreads over 1 tick.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace teihit {

struct Params {
  std::string_view texture;
  std::uint64_t groups = 0;  // four streaks per group
  Float3 color{};
  float speed = 0.0F;  // world units per tick
  float half_length = 0.0F;
  float half_width = 0.0F;
  std::int32_t delay_base = 0;     // ticks
  std::uint32_t delay_spread = 1;  // ticks; never 0 in the table
};

struct Streak {
  float elevation = 0.0F;  // radians
  float azimuth = 0.0F;    // radians
  std::int32_t counter = 0;
  float distance = 0.0F;
  float alpha = 0.0F;

  friend bool operator==(const Streak&, const Streak&) = default;
};

struct Dart {
  Float3 position{};
  float sin_yaw = 0.0F;
  float cos_yaw = 0.0F;
  float speed = 0.0F;
  float vertical_speed = 0.0F;
  float size = 0.0F;
  std::int32_t counter = 0;
  float alpha = 0.0F;
  float rotation = 0.0F;

  friend bool operator==(const Dart&, const Dart&) = default;
};

// The streaks of EF_TEIHIT1, EF_TEIHIT1X or EF_TEIHIT3; null for others.
[[nodiscard]] const Params* teihit_params(models::enums::EffectId id);

// Appends `count` streaks, each from the next three generator states after
// `state` (read whole, over 2^32): the elevation, the azimuth, and a delay of
// `delay_base` plus the third state modulo `modulus`. `state` ends on the
// last state taken.
void append_streaks(std::uint32_t& state, std::size_t count, std::int32_t delay_base,
                    std::uint32_t modulus, std::vector<Streak>& out);

// Appends `count` darts at `start`, each from the next five generator states
// after `state`: a heading within 30 degrees of `base_angle` (radians), its
// size, speed, vertical speed and a delay of 31 to 40 ticks. `state` ends on
// the last state taken.
void append_darts(std::uint32_t& state, std::size_t count, float base_angle, Float3 start,
                  std::vector<Dart>& out);

}  // namespace teihit

class TeihitEffect : public Effect {
 public:
  // Centred 5.4 units above the point; the parameters are copied.
  TeihitEffect(Float3 point, const teihit::Params& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const teihit::Streak> streaks() const noexcept { return streaks_; }
  [[nodiscard]] Float3 position() const noexcept { return position_; }

 private:
  std::vector<teihit::Streak> streaks_;
  // Per streak: cos and sin of its azimuth, then of its elevation.
  std::vector<std::array<float, 4>> rays_;
  teihit::Params params_;
  Float3 position_{};
  float accumulator_ = 0.0F;
};

class TeiHit2Effect : public Effect {
 public:
  // Four darts per group, 4.8 units above the target, flying on from the
  // source's side.
  TeiHit2Effect(Float3 source, Float3 target, std::uint64_t groups);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const teihit::Dart> darts() const noexcept { return darts_; }

 private:
  std::vector<teihit::Dart> darts_;
  float accumulator_ = 0.0F;
};

}  // namespace kelvanor::effects
