// One frame of ten lasting warp zones and ten portal rings, stepped and
// drawn: a town square lined with portals (goal: 0.1 ms).
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include "kinds/portal2.hpp"
#include "kinds/warp_zone.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kelvanor::effects::Effect;
using kelvanor::effects::Float3;
using kelvanor::effects::FrameContext;
using kelvanor::effects::Portal2Effect;
using kelvanor::effects::WarpZoneEffect;
using kelvanor::models::enums::EffectId;

constexpr int kPortalsOfEachKind = 10;

// Two seconds in: discs, waves, motes, rings and ripples all under way.
std::vector<std::unique_ptr<Effect>> portals_open() {
  std::vector<std::unique_ptr<Effect>> portals;
  portals.reserve(2 * kPortalsOfEachKind);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  for (int i = 0; i < kPortalsOfEachKind; ++i) {
    const Float3 spot{static_cast<float>(i) * 20.0F, 0.0F, 0.0F};
    portals.push_back(std::make_unique<WarpZoneEffect>(
        spot, *kelvanor::effects::warp_zone_params(EffectId::Warpzone2)));
    portals.push_back(std::make_unique<Portal2Effect>(
        Float3{spot[0], 0.0F, 20.0F},
        *kelvanor::effects::portal2_params(i % 2 == 0 ? EffectId::Portal2 : EffectId::Portal3)));
  }
  for (auto& portal : portals) {
    for (int frame = 0; frame < 120; ++frame) portal->update(warm_up);
  }
  return portals;
}

void BM_TwentyPortalsStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, portals_open);
}
BENCHMARK(BM_TwentyPortalsStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
