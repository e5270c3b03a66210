#include "frame_steps.hpp"

#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/blessing.hpp"

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

namespace {

constexpr std::int32_t kBlessingLastTwinkleFrame = 120;
constexpr float kBlessingAngelShown = 120.0F;

}  // namespace

BlessingEffect::BlessingEffect(Float3 origin)
    : position_(origin), rng_(buff_position_seed(origin)) {}

bool BlessingEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  spawn_frames(last_frame_, elapsed_, kBlessingLastTwinkleFrame, [this](std::int32_t g) {
    if (g < 0) return;
    if (g <= 9 && g % 3 == 0) {
      const auto fg = static_cast<float>(g);
      angels_.push_back({fg, std::clamp((200.0F - 6.0F * fg) / 255.0F, 0.0F, 1.0F)});
    }
    if (g % 4 == 0) {
      const std::uint32_t s = rng_;
      rng_ = lcg_step3(s);
      const float a = lcg_unit(lcg_step(s)) * 360.0F * kDegreesToRadians;
      const float r = 2.0F + 7.0F * lcg_unit(lcg_step2(s));
      twinkles_.push_back(
          {r * std::sin(a), -25.0F, r * std::cos(a), -0.4F + 0.2F * lcg_unit(rng_), 0.0F});
    }
  });
  for (blessing::Twinkle& twinkle : twinkles_) twinkle.age += f;
  std::erase_if(twinkles_, [](const blessing::Twinkle& twinkle) { return twinkle.age >= 80.0F; });
  return elapsed_ >= 200.0F && twinkles_.empty();
}

void BlessingEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float e = elapsed_;
  const Float3& p = position_;
  if (e <= 120.0F) {
    const float fade = e < 90.0F ? 1.0F : std::clamp(1.0F - (e - 90.0F) / 30.0F, 0.0F, 1.0F);
    const float alpha = std::clamp(e / 30.0F, 0.0F, 1.0F) * 0.39215687F * fade;
    if (alpha > 0.0F) {
      GroundDisc disc;
      disc.color = {32.0F / 255.0F, 176.0F / 255.0F, 232.0F / 255.0F, alpha};
      disc.texture = "alpha_down.tga";
      disc.center = p;
      disc.radius = 10.0F;
      disc.width = 10.0F;
      disc.arc_degrees = 360.0F;
      disc.u_repeat = 1.0F;
      disc.blend = DrawBlend::Alpha{};
      list.push(disc);
    }
  }
  for (const blessing::Angel& angel : angels_) {
    const float g = e - angel.spawn_frame;
    if (g < 0.0F || g >= kBlessingAngelShown) continue;
    const float fade = g < 100.0F ? 1.0F : std::clamp((120.0F - g) / 20.0F, 0.0F, 1.0F);
    if (!(fade * angel.alpha > 0.0F)) continue;
    SpriteParticle draw;
    draw.sprite = "data/sprite/이팩트/축복";
    draw.frame = common::saturating_cast<std::uint64_t>(g * 16.666666F / 29.166666F);
    draw.color = {1.0F, 1.0F, 1.0F, fade * angel.alpha};
    draw.blend = DrawBlend::Alpha{};
    draw.position = {p[0], p[1] - 25.0F, p[2]};
    draw.scale = 1.0F;
    list.push(draw);
  }
  for (const blessing::Twinkle& twinkle : twinkles_) {
    const float t = twinkle.age;
    const float fade = t < 64.0F ? 1.0F : std::clamp(1.0F - (t - 64.0F) * 0.0625F, 0.0F, 1.0F);
    const float alpha = std::clamp(t / 10.0F, 0.0F, 1.0F) * fade;
    if (!(alpha > 0.0F)) continue;
    SpriteParticle draw;
    draw.sprite = "data/sprite/이팩트/particle6";
    draw.frame = common::saturating_cast<std::uint64_t>(t * 16.666666F / 66.666664F);
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.blend = DrawBlend::Additive{};
    draw.position = {p[0] + twinkle.dx, p[1] + twinkle.dy0 + t * twinkle.vy, p[2] + twinkle.dz};
    draw.scale = 0.5F;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
