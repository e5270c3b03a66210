#include "kinds/spearbmr.hpp"
#include <kelvanor/common/numeric.hpp>
#include "kinds/spike_util.hpp"

#include <array>
#include <cstdint>

namespace kelvanor::effects {

SpearBmrEffect::SpearBmrEffect(Float3 source, Float3 target)
    : from_{source[0], source[1] - 4.5F, source[2]}, to_{target[0], target[1] - 4.5F, target[2]} {}

bool SpearBmrEffect::update(const FrameContext& context) {
  frames_ += context.dt * 60.0F;
  return frames_ >= 27.0F;
}

void SpearBmrEffect::collect_draws(EffectDrawList& list, const EffectView& /*view*/) const {
  constexpr std::array<float, 4> kCopyAlphas{1.0F, 0.7058824F, 0.50980395F, 0.3137255F};
  for (std::size_t k = 0; k < kCopyAlphas.size(); ++k) {
    const float t = frames_ - 4.0F * static_cast<float>(k);
    if (!(t >= 0.0F && t < 15.0F)) continue;
    const float p = clamp_unit(t / 15.0F);
    SpriteParticle spear;
    for (std::size_t c = 0; c < 3; ++c) {
      spear.position[c] = from_[c] + (to_[c] - from_[c]) * p;
      // As far behind the spear as the target is ahead: it points back
      // along its flight.
      spear.aim_target[c] = 2.0F * spear.position[c] - to_[c];
    }
    spear.aim = 1;
    spear.sprite = "data/sprite/이팩트/창";
    spear.frame = common::saturating_cast<std::uint64_t>(t * 0.5F);
    spear.color = {1.0F, 1.0F, 1.0F, kCopyAlphas[k]};
    spear.blend = DrawBlend::Alpha{};
    spear.scale = 1.0F;
    list.push(spear);
  }
}

}  // namespace kelvanor::effects
