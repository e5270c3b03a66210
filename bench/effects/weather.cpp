// One frame of a map's ambience, stepped and drawn: 4 cloud layers, 2
// waterfalls and a petal fall at its full 150 petals. They live as long as
// the map, so they run every frame (goal: 0.2 ms).
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include "kinds/cloud.hpp"
#include "kinds/sakura.hpp"
#include "kinds/waterfall.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kelvanor::effects::Effect;
using kelvanor::effects::Float3;
using kelvanor::effects::FrameContext;

// Clouds of the four kinds a map mixes, waterfalls with mist, petals all
// out: every list at the size it keeps for the rest of the map.
std::vector<std::unique_ptr<Effect>> map_ambience() {
  namespace fx = kelvanor::effects;
  std::vector<std::unique_ptr<Effect>> ambience;
  for (const std::size_t preset : {0U, 1U, 3U, 4U}) {
    ambience.push_back(std::make_unique<fx::CloudEffect>(Float3{100.0F, -200.0F, 100.0F},
                                                         fx::kCloudPresets[preset]));
  }
  ambience.push_back(
      std::make_unique<fx::WaterfallEffect>(Float3{50.0F, 0.0F, 50.0F}, fx::kWaterfallPresets[0]));
  ambience.push_back(
      std::make_unique<fx::WaterfallEffect>(Float3{80.0F, 0.0F, 50.0F}, fx::kWaterfallPresets[4]));
  ambience.push_back(
      std::make_unique<fx::SakuraEffect>(Float3{100.0F, 0.0F, 100.0F}, fx::kSakuraParams));
  FrameContext warm_up;
  warm_up.dt = 300.0F / 60.0F;  // every petal out, clouds at full opacity
  for (const auto& effect : ambience) effect->update(warm_up);
  return ambience;
}

void BM_MapAmbienceStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, map_ambience);
}
BENCHMARK(BM_MapAmbienceStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
