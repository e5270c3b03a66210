#include "kinds/peong_up.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace kelvanor::effects {

const PeongUpParams kStormKickMotes{.min_radius = 2.0F,
                                    .radius_spread = 0.55F,
                                    .speed = 3.5F,
                                    .min_rise = 0.08F,
                                    .rise_spread = 0.055F};

PeongUpEffect::PeongUpEffect(Float3 origin, const PeongUpParams& params) {
  constexpr float kTurn = 2.0F * std::numbers::pi_v<float>;
  std::uint32_t c =
      ((std::bit_cast<std::uint32_t>(origin[0]) ^ std::bit_cast<std::uint32_t>(origin[2])) & ~1U) ^
      0x51110FF1U;
  particles_.reserve(30);
  for (int i = 0; i < 30; ++i) {
    const std::uint32_t l1 = lcg_step(c);
    const std::uint32_t l2 = lcg_step(l1);
    const std::uint32_t l3 = lcg_step(l2);
    const std::uint32_t l4 = lcg_step(l3);
    const std::uint32_t l5 = lcg_step(l4);
    const float theta = kTurn * lcg_unit_full(l1);
    const float r = params.min_radius + params.radius_spread * lcg_unit_full(l2);
    PeongUpParticle p;
    p.position = {origin[0] + r * std::cos(theta), origin[1], origin[2] + r * std::sin(theta)};
    p.velocity_x = params.speed * std::cos(theta);
    p.velocity_z = params.speed * std::sin(theta);
    p.tick = -static_cast<std::int32_t>(l3 % 26U);
    p.rise = params.min_rise + params.rise_spread * lcg_unit_full(l4);
    p.scale = 2.0F + lcg_unit_full(l5);
    p.alpha = 0.0F;
    particles_.push_back(p);
    c = l5;
  }
}

bool PeongUpEffect::update(const FrameContext& context) {
  acc_ += context.dt * 60.0F;
  while (acc_ >= 1.0F) {
    acc_ -= 1.0F;
    for (PeongUpParticle& p : particles_) {
      const std::int32_t old = p.tick;
      p.tick = old + 1;
      if (old < 0) continue;
      p.position[0] += 0.01F * p.velocity_x;
      p.position[2] += 0.01F * p.velocity_z;
      p.position[1] -= p.rise;
      p.alpha = p.tick < 30 ? std::min(p.alpha + 5.0F / 255.0F, 1.0F) : p.alpha - 2.0F / 255.0F;
    }
    std::erase_if(particles_,
                  [](const PeongUpParticle& p) { return p.tick >= 30 && p.alpha <= 0.0F; });
  }
  return particles_.empty();
}

void PeongUpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  for (const PeongUpParticle& p : particles_) {
    if (!(p.alpha > 0.0F)) continue;
    Billboard mote;
    mote.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
    mote.color = {105.0F / 255.0F, 105.0F / 255.0F, 225.0F / 255.0F, p.alpha};
    mote.texture = "whitelight.tga";
    mote.width = p.scale;
    mote.height = p.scale;
    mote.position = p.position;
    mote.rotation = 0.0F;
    mote.blend = DrawBlend::Additive{};
    list.push(mote);
  }
}

}  // namespace kelvanor::effects
