#include "kinds/providence.hpp"
#include <kelvanor/effects/random.hpp>

#include <algorithm>
#include <array>

namespace kelvanor::effects {

bool ProvidenceEffect::update(const FrameContext& context) {
  elapsed_ += context.dt * 60.0F;
  return elapsed_ >= 200.0F;
}

void ProvidenceEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr float kFull = 0.47058824F;  // 120/255
  float b = kFull;
  if (elapsed_ < 14.0F) {
    b = elapsed_ / 14.0F * kFull;
  } else if (elapsed_ > 170.0F) {
    b = std::max(200.0F - elapsed_, 0.0F) / 30.0F * kFull;
  }
  if (!(b > 0.0F)) return;
  constexpr std::array<float, 4> kRadii{6.0F, 6.5F, 7.0F, 7.5F};
  constexpr std::array<float, 4> kTilts{1.4486233F, 1.43117F, 1.4137167F, 1.3962634F};
  for (std::size_t k = 0; k < kRadii.size(); ++k) {
    RadialRing ring;
    ring.color = {1.0F, 1.0F, 1.0F, b};
    ring.texture = "ring_yellow.tga";
    ring.center = position_;
    ring.radius = kRadii[k];
    ring.tilt = kTilts[k];
    ring.start_angle = elapsed_ * 1.5F * kDegreesToRadians + static_cast<float>(k) * 1.5707964F;
    ring.sweep = 6.2831855F;
    ring.segments = 20;
    ring.height = 0.16F;
    ring.height_profile.fill(120.0F);
    ring.blend = DrawBlend::Additive{};
    list.push(ring);
  }
}

}  // namespace kelvanor::effects
