#include "kinds/hasteup.hpp"
#include <kelvanor/common/numeric.hpp>
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <cmath>

namespace kelvanor::effects {

HasteUpEffect::HasteUpEffect(Float3 origin)
    : burst_(kHasteUpSpikes, spike_burst_seed(origin)),
      orbit_{{0.0F, 0.0F, -5.0F, -0.1F},
             {90.0F, 0.0F, -5.0F, -0.1F},
             {180.0F, 0.0F, -5.0F, -0.1F},
             {270.0F, 0.0F, -5.0F, -0.1F}},
      position_(origin) {}

bool HasteUpEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  burst_.advance(f);
  for (hasteup::OrbitParticle& p : orbit_) {
    p.speed -= 0.002F * f;
    p.age += f;
    p.height += p.speed * f;
  }
  std::erase_if(orbit_, [](const hasteup::OrbitParticle& p) { return p.age >= 100.0F; });
  return elapsed_ >= 300.0F && burst_.elapsed() >= burst_.params().end_frame && orbit_.empty();
}

void HasteUpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  burst_.collect_draws(list, position_);
  for (const hasteup::OrbitParticle& p : orbit_) {
    const float alpha =
        p.age < 90.0F ? 1.0F : std::clamp(1.0F - (p.age - 90.0F) / 10.0F, 0.0F, 1.0F);
    if (!(alpha > 0.0F)) continue;
    const float angle =
        ((p.age + 1.0F) * (p.age * 0.2F) * 0.5F + (p.age * 0.3F + p.angle_deg)) * kDegreesToRadians;
    SpriteParticle draw;
    draw.sprite = "data/sprite/이팩트/particle1";
    draw.frame = common::saturating_cast<std::uint64_t>(p.age * 16.666666F / 66.666664F);
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.blend = DrawBlend::Additive{};
    draw.position = {position_[0] + 7.0F * std::sin(angle), position_[1] + p.height,
                     position_[2] + 7.0F * std::cos(angle)};
    draw.scale = 1.2F;
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
