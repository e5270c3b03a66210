#include "kinds/turnundead.hpp"

#include <algorithm>

namespace kelvanor::effects {

TurnUndeadEffect::TurnUndeadEffect(Float3 origin)
    : burst_(kTurnUndeadSpikes, spike_burst_seed(origin)), position_(origin) {}

bool TurnUndeadEffect::update(const FrameContext& context) {
  const float f = context.dt * 60.0F;
  elapsed_ += f;
  burst_.advance(f);
  return elapsed_ >= 80.0F;
}

void TurnUndeadEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const auto [x, y, z] = position_;
  if (elapsed_ < 20.0F) {
    const float r = (1.0F - elapsed_ / 20.0F) * 10.0F;
    const float fade =
        elapsed_ < 10.0F ? 1.0F : std::clamp(1.0F - (elapsed_ - 10.0F) / 10.0F, 0.0F, 1.0F);
    const float alpha = std::clamp(elapsed_ / 6.0F, 0.0F, 1.0F) * 0.50980395F * fade;
    if (r > 0.0F && alpha > 0.0F) {
      BillboardFan flash;
      flash.color = {0.6F, 0.7F, 1.0F, alpha};
      flash.texture = "alpha_down.tga";
      flash.position = {x, y - 5.0F, z};
      flash.radius = r;
      flash.segments = 32;
      flash.u_repeat = 1.0F;
      flash.blend = DrawBlend::Alpha{};
      list.push(flash);
    }
  }
  burst_.collect_draws(list, position_);
  const float a = elapsed_ - 50.0F;
  if (a < 0.0F || a >= 30.0F) return;
  float g = 0.0F;
  if (a <= 15.0F) {
    g = 0.8F * (1.5F * a + 0.075F * a * (1.0F + a) * 0.5F);
  } else {
    const float b = a - 15.0F;
    g = 0.8F * ((0.5F * b + 31.5F) - 0.033333335F * b * (b + 1.0F) * 0.5F);
  }
  const float fade = a < 24.0F ? 1.0F : std::clamp(1.0F - (a - 24.0F) / 6.0F, 0.0F, 1.0F);
  const float alpha = std::min(a, 1.0F) * fade;
  if (!(g > 0.0F && alpha > 0.0F)) return;
  WorldQuad ring;
  ring.texture = "ring_liner.tga";
  ring.corners = {Float3{x - g, y - 2.0F, z - g}, Float3{x + g, y - 2.0F, z - g},
                  Float3{x + g, y - 2.0F, z + g}, Float3{x - g, y - 2.0F, z + g}};
  ring.uv = {Float2{0.0F, 0.0F}, Float2{1.0F, 0.0F}, Float2{1.0F, 1.0F}, Float2{0.0F, 1.0F}};
  ring.color = {1.0F, 1.0F, 1.0F, alpha};
  ring.blend = DrawBlend::Alpha{};
  ring.bucket_flag = 1;
  list.push(ring);
}

}  // namespace kelvanor::effects
