#include "kinds/warp.hpp"

#include <algorithm>

namespace kelvanor::effects {

namespace {

constexpr float kWarpRingLife = 1.3333334F;  // seconds; also when the last ring starts

}  // namespace

bool WarpEffect::update(const FrameContext& context) {
  for (Ring& ring : rings_) ring.age += context.dt;
  elapsed_ += context.dt;
  while (next_ring_ <= kWarpRingLife && next_ring_ <= elapsed_) {
    rings_.push_back(Ring{std::max(elapsed_ - next_ring_, 0.0F)});
    next_ring_ += 0.33333334F;
  }
  std::erase_if(rings_, [](const Ring& ring) { return ring.age >= kWarpRingLife; });
  return elapsed_ >= kWarpRingLife && rings_.empty();
}

void WarpEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr float kWarpAlpha = 0.78431374F;
  for (const Ring& ring : rings_) {
    const float f = std::clamp(ring.age * 60.0F, 0.0F, 80.0F);
    const float r = f * 1.25F + 2.0F + (f + 1.0F) * (f * -0.0078125F) * 0.5F;
    if (!(r > 0.0F)) continue;
    const float alpha =
        f <= 40.0F ? kWarpAlpha : (1.0F - std::clamp((f - 40.0F) / 40.0F, 0.0F, 1.0F)) * kWarpAlpha;
    GroundDisc draw;
    draw.color = {1.0F, 1.0F, 1.0F, alpha};
    draw.texture = "ring_yellow.tga";
    draw.center = position_;
    draw.radius = r;
    draw.width = std::min(r, 10.0F);
    draw.arc_degrees = 360.0F;
    draw.u_repeat = 4.0F;
    draw.blend = DrawBlend::Additive{};
    list.push(draw);
  }
}

}  // namespace kelvanor::effects
