#include "kinds/flasher.hpp"

#include <algorithm>

namespace kelvanor::effects {

FlasherEffect::FlasherEffect(Float3 origin)
    : burst_(kFlasherSpikes, spike_burst_seed(origin)), position_(origin) {}

bool FlasherEffect::update(const FrameContext& context) {
  const float m = context.dt * 60.0F;
  frames_ += m;
  burst_.advance(m);
  return frames_ >= 70.0F;
}

void FlasherEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  const float t = frames_;
  const float grow = std::clamp(t / 6.0F, 0.0F, 1.0F);
  const float fade = t < 60.0F ? 1.0F : std::max(0.0F, 1.0F - (t - 60.0F) / 10.0F);
  const struct {
    float radius;
    float alpha;
  } discs[] = {{10.0F, 150.0F / 255.0F}, {4.5F, 230.0F / 255.0F}};
  for (const auto& disc : discs) {
    const float opacity = disc.alpha * grow * fade;
    if (!(opacity > 0.0F)) continue;
    BillboardFan draw;
    draw.color = {0.85F, 0.9F, 1.0F, opacity};
    draw.texture = "thunder_center.bmp";
    draw.position = {position_[0], position_[1] - 5.0F, position_[2]};
    draw.radius = disc.radius;
    draw.segments = 32;
    draw.u_repeat = 1.0F;
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  }
  burst_.collect_draws(list, position_);
}

}  // namespace kelvanor::effects
