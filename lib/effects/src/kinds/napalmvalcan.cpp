#include "kinds/napalmvalcan.hpp"

#include <vector>

namespace kelvanor::effects {

NapalmValcanEffect::NapalmValcanEffect(Float3 position) : position_(position) {
  bursts_.reserve(kNapalmValcanBurstFrames.size());
}

bool NapalmValcanEffect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  while (spawned_ < kNapalmValcanBurstFrames.size() &&
         elapsed_ * 60.0F >= kNapalmValcanBurstFrames[spawned_]) {
    bursts_.push_back(std::make_unique<Hit2Effect>(position_));
    ++spawned_;
  }
  // The bursts belong to no unit: they get the frame's time and no facing.
  FrameContext burst_frame;
  burst_frame.dt = context.dt;
  std::erase_if(bursts_, [&](const std::unique_ptr<Hit2Effect>& burst) {
    return burst->update(burst_frame);
  });
  return spawned_ >= kNapalmValcanBurstFrames.size() && bursts_.empty();
}

void NapalmValcanEffect::collect_draws(EffectDrawList& list, const EffectView& view) const {
  for (const auto& burst : bursts_) burst->collect_draws(list, view);
}

}  // namespace kelvanor::effects
