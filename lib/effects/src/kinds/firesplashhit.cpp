#include "quad_uv.hpp"

#include <kelvanor/effects/random.hpp>
#include "kinds/firesplashhit.hpp"
#include "kinds/spike_util.hpp"

namespace kelvanor::effects {

FireSplashHitEffect::FireSplashHitEffect(Float3 position)
    : position_(position),
      start_angle_deg_(static_cast<float>(position_seed(position[0], position[2], 0) % 360U)) {}

bool FireSplashHitEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ * 60.0F > 30.0F;
}

void FireSplashHitEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = elapsed_ * 60.0F;
  const float alpha = fade_in_out(t, 1.0F, 2.0F, 15.0F, 30.0F);
  if (!(alpha > 0.0F)) return;
  BillboardOnTop ring;
  ring.uv = kWholeTextureUvs;
  ring.color = {1.0F, 1.0F, 1.0F, alpha};
  ring.texture = "FireRing.tga";
  ring.width = (5.7F * t + 10.0F) * 2.0F * 0.06F;
  ring.height = ring.width;
  ring.position = {position_[0], position_[1] - 3.0F, position_[2]};
  ring.rotation =
      (start_angle_deg_ - 18.0F * t + 0.24F * t * (t - 1.0F) / 2.0F) * kDegreesToRadians;
  ring.blend = DrawBlend::Alpha{};
  list.push(ring);
}

}  // namespace kelvanor::effects
