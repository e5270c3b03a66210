#include "kinds/potion_berserk.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace kelvanor::effects {

PotionBerserkEffect::PotionBerserkEffect(Float3 position)
    : pillar_(position, 1.0F, 50), position_(position) {
  rng_ = 1U + ((std::bit_cast<std::uint32_t>(position[0]) ^
                std::bit_cast<std::uint32_t>(position[2]) ^ 0xBE15E1C0U) *
               0x9E3779B9U);
  // Sparks are planned for frames 12, 16, ..., 108.
  sparks_.reserve(25);
}

bool PotionBerserkEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  pillar_.advance_seconds(context.dt);
  const float now = elapsed_ * 60.0F;
  while (next_spawn_ <= now && next_spawn_ <= 110.0F) {
    const std::uint32_t g = rng_;
    const float theta = lcg_unit_full(lcg_step(g)) * 6.2831855F;
    const float m = lcg_unit_full(lcg_step2(g)) * 7.0F + 2.0F;
    potion_berserk::Spark spark;
    spark.rise = -(lcg_unit_full(lcg_step3(g)) * 0.83333325F + 0.33333334F);
    spark.half_length = lcg_unit_full(lcg_step4(g)) * 6.0F + 3.0F;
    spark.birth = next_spawn_;
    spark.origin = {position_[0] + m * std::sin(theta), position_[1],
                    position_[2] + m * std::cos(theta)};
    sparks_.push_back(spark);
    rng_ = lcg_step4(g);
    next_spawn_ += 4.0F;
  }
  std::erase_if(sparks_, [now](const potion_berserk::Spark& s) {
    const float age = now - s.birth;
    return age < 0.0F || age >= 40.0F;
  });
  return now >= 191.0F;
}

void PotionBerserkEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  constexpr float kSparkAlpha = 0.7058824F;  // 180/255
  pillar_.collect_draws(list, view);
  const float now = elapsed_ * 60.0F;
  for (const potion_berserk::Spark& s : sparks_) {
    const float age = now - s.birth;
    if (age < 0.0F || age >= 40.0F) continue;
    const float a = age < 20.0F ? age / 20.0F * kSparkAlpha
                                : std::max((40.0F - age) / 20.0F, 0.0F) * kSparkAlpha;
    if (!(a > 0.0F)) continue;
    const Float3 c{s.origin[0], s.origin[1] + age * s.rise, s.origin[2]};
    const float h = s.half_length;
    WorldQuad quad;
    quad.texture = "ac_center2.tga";
    quad.uv = {Float2{0.0F, 1.0F}, Float2{1.0F, 1.0F}, Float2{1.0F, 0.0F}, Float2{0.0F, 0.0F}};
    quad.color = {240.0F / 255.0F, 0.0F, 0.0F, a};
    quad.blend = DrawBlend::Alpha{};
    quad.corners = {Float3{c[0] - 0.2F, c[1] - h, c[2]}, Float3{c[0] - 0.2F, c[1] + h, c[2]},
                    Float3{c[0] + 0.2F, c[1] + h, c[2]}, Float3{c[0] + 0.2F, c[1] - h, c[2]}};
    list.push(quad);
    quad.corners = {Float3{c[0], c[1] - h, c[2] - 0.2F}, Float3{c[0], c[1] + h, c[2] - 0.2F},
                    Float3{c[0], c[1] + h, c[2] + 0.2F}, Float3{c[0], c[1] - h, c[2] + 0.2F}};
    list.push(quad);
  }
}

std::optional<std::string> PotionBerserkEffect::str_overlay() const { return "버서크"; }

std::optional<std::array<std::uint8_t, 3>> PotionBerserkEffect::body_tint() const {
  if (elapsed_ * 60.0F < 151.0F) return std::array<std::uint8_t, 3>{250, 120, 120};
  return std::nullopt;
}

std::optional<std::string> PotionBerserkEffect::take_sfx_request() {
  if (sfx_sent_ || !(elapsed_ * 60.0F >= 18.0F)) return std::nullopt;
  sfx_sent_ = true;
  return "effect\\ac_concentration.wav";
}

std::optional<CameraShake> PotionBerserkEffect::take_camera_shake() {
  if (shake_sent_ || !(elapsed_ * 60.0F >= 18.0F)) return std::nullopt;
  shake_sent_ = true;
  return CameraShake{1.0F, 350};
}

}  // namespace kelvanor::effects
