#include <kelvanor/effects/kinds/hit2.hpp>

namespace kelvanor::effects {

// The least form of the petal burst: it keeps its place and lives its
// minimum half second, drawing nothing.
Hit2Effect::Hit2Effect(Float3 origin) : position_(origin) {}

bool Hit2Effect::update(const FrameContext& context) {
  elapsed_ += context.dt;
  return elapsed_ >= hit2::kMinimumLife && petals_.empty();
}

void Hit2Effect::collect_draws(EffectDrawList& /*list*/, const EffectView& /*view*/) const {}

}  // namespace kelvanor::effects
