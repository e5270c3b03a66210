#include "kinds/bash.hpp"
#include "kinds/spike_util.hpp"

#include <array>

namespace kelvanor::effects {

BashEffect::BashEffect(Float3 position)
    : burst_(kBashSpikes, spike_burst_seed(position)), position_(position) {}

bool BashEffect::update(const FrameContext& context) {
  const float frames = context.dt * 60.0F;
  frames_ += frames;
  burst_.advance(frames);
  return frames_ >= 40.0F;
}

void BashEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  struct Glow {
    float radius;
    float alpha;
  };
  constexpr std::array<Glow, 2> kGlows{{{9.0F, 0.50980395F}, {3.5F, 0.8627451F}}};
  for (const Glow& glow : kGlows) {
    const float alpha = fade_in_out(frames_, glow.alpha, 6.0F, 30.0F, 40.0F);
    if (!(alpha > 0.0F)) continue;
    BillboardFan fan;
    fan.color = {1.0F, 0.95F, 0.75F, alpha};
    fan.texture = "alpha_down.tga";
    fan.position = {position_[0], position_[1] - 5.0F, position_[2]};
    fan.radius = glow.radius;
    fan.segments = 32;
    fan.u_repeat = 1.0F;
    fan.blend = DrawBlend::Alpha{};
    list.push(fan);
  }
  burst_.collect_draws(list, position_);
}

}  // namespace kelvanor::effects
