#include "kinds/agiup.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <cmath>
#include <cstdint>

namespace kelvanor::effects {

namespace {

constexpr float kAgiUpTurn = 6.2831855F;
constexpr float kAgiUpQuarterTurn = 1.5707964F;
constexpr float kAgiUpSparkLife = 50.0F;

}  // namespace

void AgiUpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  // One spark is born every second frame; each is fixed by its index alone,
  // one lane of the frame hash per property.
  const std::uint32_t n = common::saturating_cast<std::uint32_t>(std::floor(0.5F * elapsed()));
  for (std::uint64_t i = 0; i <= n; ++i) {
    const float m = elapsed() - 2.0F * static_cast<float>(i);
    if (m < 0.0F || m >= kAgiUpSparkLife) continue;
    const std::uint32_t s = static_cast<std::uint32_t>(i) * 0x9E3779B1U;
    const float turn = kAgiUpTurn * frame_hash(s, 1);
    const float place = kAgiUpTurn * frame_hash(s, 2);
    const float radius = 1.0F + 3.0F * frame_hash(s, 3);
    const float rise = 0.15F + 0.25F * frame_hash(s, 4);
    const float half_width = 0.25F + 0.2F * frame_hash(s, 5);
    const float half_height = 1.0F + 2.5F * frame_hash(s, 6);
    const float q = m / kAgiUpSparkLife;
    const float alpha = (q < 0.2F ? q / 0.2F : (q - 0.2F) / -0.8F + 1.0F) * 0.85F;
    if (!(alpha > 0.0F)) continue;
    Texture3D draw;
    draw.orientation = 2;
    draw.texture = "ac_center2.tga";
    draw.half_width = half_width;
    draw.half_height = half_height;
    draw.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    draw.color = i % 2 == 0 ? Float4{0.55F, 0.7F, 1.0F, alpha} : Float4{1.0F, 0.95F, 0.55F, alpha};
    draw.blend = DrawBlend::Additive{};
    draw.center = {position_[0] + radius * std::cos(place), position_[1] - m * rise,
                   position_[2] + radius * std::sin(place)};
    draw.angle = turn;
    list.push(draw);
    draw.angle = turn + kAgiUpQuarterTurn;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
