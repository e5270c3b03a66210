// The triple attack: waves of four light streaks laid along the line of the
// blow, each drawn as a coloured ribbon over a wider halo, that fade in and
// out after staggered delays. Three parameter sets give the three looks.
//
// Threads: main thread. Failure: none.
#pragma once

#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kelvanor::effects {

namespace tripleattack {

struct Params {
  std::string_view texture;
  Float3 inner_color{};
  Float3 outer_color{};
  std::uint32_t waves = 0;  // four streaks each
  float spread = 0.0F;
  float lift_base = 0.0F;
  float lift_per_percent = 0.0F;
  float width_base = 0.0F;
  float width_per_percent = 0.0F;
  float length_base = 0.0F;
  float length_per_percent = 0.0F;
  std::uint32_t delay_base = 0;     // ticks
  std::uint32_t delay_modulus = 0;  // ticks; 0 counts as 1
  float fade_in_step = 0.0F;
  float fade_out_step = 0.0F;
  bool outer_width_from_width = false;  // else the halo is 0.25 wider
};

struct Streak {
  Float3 a{};
  Float3 b{};
  float width = 0.0F;
  float outer = 0.0F;    // the halo's extra width
  std::int32_t age = 0;  // ticks; negative while waiting
  float texture_step = 0.0F;
  float alpha = 0.0F;  // 0 to 255
  bool alive = true;

  friend bool operator==(const Streak&, const Streak&) = default;
};

// The set of EF_TRIPLEATTACK or EF_TRIPLEATTACK2; the third set for every
// other identifier.
[[nodiscard]] const Params& triple_attack_params(models::enums::EffectId id);

}  // namespace tripleattack

class TripleAttackEffect : public Effect {
 public:
  // The parameters are static data and must outlive the effect.
  TripleAttackEffect(Float3 origin, Float3 target, const tripleattack::Params& params);

  bool update(const FrameContext& context) override;
  void collect_draws(EffectDrawList& list, const EffectView& view) const override;

  [[nodiscard]] std::span<const tripleattack::Streak> streaks() const noexcept { return streaks_; }

 private:
  std::vector<tripleattack::Streak> streaks_;
  const tripleattack::Params* params_;
  float accumulator_ = 0.0F;
};

}  // namespace kelvanor::effects
