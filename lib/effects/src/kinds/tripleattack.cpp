#include "frame_steps.hpp"

#include <kelvanor/effects/draw_fields.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/tripleattack.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace tripleattack {

namespace {

using models::enums::EffectId;

// clang-format off
constexpr Params kTripleAttack{"cloud11.tga", {1.0F, 1.0F, 0.21568628F}, {1.0F, 1.0F, 0.78431374F},
                               2, 3.0F, 8.0F, 0.04F, 0.25F, 0.0F, 20.0F, 0.2F, 0, 20, 8.0F, 4.0F,
                               false};
constexpr Params kTripleAttack2{"alpha_center.tga", {1.0F, 1.0F, 1.0F}, {1.0F, 1.0F, 1.0F},
                                4, 4.0F, 8.0F, 0.04F, 0.05F, 0.0F, 20.0F, 0.2F, 45, 20, 2.0F, 1.0F,
                                false};
constexpr Params kTripleAttack3{"alpha_center.tga", {1.0F, 0.34901962F, 0.7137255F},
                                {1.0F, 0.34901962F, 0.7137255F}, 9, 4.0F, 4.0F, 0.06F, 0.02F,
                                0.00088F, 20.0F, 0.15F, 30, 110, 8.0F, 4.0F, true};
// clang-format on

}  // namespace

const Params& triple_attack_params(EffectId id) {
  switch (id) {
    case EffectId::Tripleattack:
      return kTripleAttack;
    case EffectId::Tripleattack2:
      return kTripleAttack2;
    default:
      return kTripleAttack3;
  }
}

}  // namespace tripleattack

TripleAttackEffect::TripleAttackEffect(Float3 origin, Float3 target,
                                       const tripleattack::Params& params)
    : params_(&params) {
  const float dz = target[2] - origin[2];
  const float dx = target[0] - origin[0];
  const float angle = dz == 0.0F && dx == 0.0F ? 0.0F : std::atan2(dz, dx);
  const float cos_a = std::cos(angle);
  const float sin_a = std::sin(angle);
  std::uint32_t state = (std::bit_cast<std::uint32_t>(target[2]) ^
                         std::bit_cast<std::uint32_t>(origin[0]) ^ 0x731A449CU) *
                            0x9E3779B9U +
                        1U;
  const auto draw = [&state](std::uint32_t modulus) {
    state = lcg_step(state);
    return state % modulus;
  };
  const std::uint32_t delay_modulus = std::max(params.delay_modulus, 1U);
  streaks_.reserve(static_cast<std::size_t>(params.waves) * 4U);
  for (std::uint32_t w = 0; w < params.waves; ++w) {
    for (int k = 0; k < 4; ++k) {
      const auto p1 = static_cast<float>(draw(100));
      const auto p2 = static_cast<float>(draw(100));
      const auto p3 = static_cast<float>(draw(100));
      const auto p4 = static_cast<float>(draw(100));
      const float p5 = params.width_per_percent > 0.0F ? static_cast<float>(draw(100)) : 0.0F;
      const auto pl = static_cast<float>(draw(100));
      const std::uint32_t pd = draw(delay_modulus);
      const float back = p3 * 0.15F;
      const float lift = params.lift_base + p4 * params.lift_per_percent;
      const float width = params.width_base + p5 * params.width_per_percent;
      const float length = params.length_base + pl * params.length_per_percent;
      tripleattack::Streak streak;
      streak.a = {origin[0] + p1 * 0.02F * params.spread - params.spread - cos_a * back,
                  origin[1] - lift,
                  origin[2] + p2 * 0.02F * params.spread - params.spread - sin_a * back};
      streak.b = {streak.a[0] + cos_a * length, streak.a[1], streak.a[2] + sin_a * length};
      streak.width = width;
      streak.outer = params.outer_width_from_width ? width : 0.25F;
      const std::int64_t delay = static_cast<std::int64_t>(pd) + params.delay_base + w;
      streak.age = static_cast<std::int32_t>(-std::min<std::int64_t>(delay, INT32_MAX));
      streak.texture_step = 1.0F / std::max(length, 0.001F);
      streaks_.push_back(streak);
    }
  }
}

bool TripleAttackEffect::update(const FrameContext& context) {
  const std::uint32_t ticks = take_whole_ticks(accumulator_, context.dt);
  for (std::uint32_t i = 0; i < ticks; ++i) {
    for (tripleattack::Streak& s : streaks_) {
      if (!s.alive) continue;
      const std::int32_t before = s.age;
      s.age = before == INT32_MAX ? before : before + 1;
      if (before < 0) continue;
      if (s.age < 6) {
        s.alpha += params_->fade_in_step;
      } else {
        s.alpha -= params_->fade_out_step;
        if (s.alpha <= 0.0F) {
          s.alpha = 0.0F;
          s.alive = false;
        }
      }
    }
    std::erase_if(streaks_, [](const tripleattack::Streak& s) { return !s.alive; });
  }
  return streaks_.empty();
}

void TripleAttackEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const tripleattack::Streak& s : streaks_) {
    if (!(s.alpha > 0.0F) || s.age <= 0) continue;
    const float alpha = std::min(s.alpha / 255.0F, 1.0F);
    for (const bool halo : {true, false}) {
      const Float3& rgb = halo ? params_->outer_color : params_->inner_color;
      LineStrip strip;
      strip.points = {s.a, s.b};
      strip.texture = params_->texture;
      strip.color = {rgb[0], rgb[1], rgb[2], alpha};
      strip.blend = DrawBlend::Additive{};
      strip.uv_scale = s.texture_step;
      strip.width = halo ? s.width + s.outer : s.width;
      strip.uv_along_v = line_strip_uv_along_v(true);
      list.push(std::move(strip));
    }
  }
}

}  // namespace kelvanor::effects
