// One frame of the ground effects of a busy town square, stepped and drawn:
// 20 opening rings, 20 song notes, 10 magic zones and 30 torches (goal:
// 0.3 ms); one frame of a siege's ground skills: 10 gravity fields and 10
// volcano cone sets (goal: 0.05 ms); and the position hash every circle
// draws its look from, alone.
#include "one_frame.hpp"

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/kinds/animated_texture_billboard.hpp>
#include <kelvanor/effects/kinds/bottom_volcano.hpp>
#include <kelvanor/effects/random.hpp>
#include "kinds/bottom_song.hpp"
#include "kinds/gravitation.hpp"
#include "kinds/mapzone.hpp"
#include "kinds/volcano.hpp"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using kelvanor::effects::AnimatedTextureBillboardEffect;
using kelvanor::effects::BottomSongEffect;
using kelvanor::effects::BottomVolcanoEffect;
using kelvanor::effects::Effect;
using kelvanor::effects::Float3;
using kelvanor::effects::FrameContext;
using kelvanor::effects::GravitationEffect;
using kelvanor::effects::MapZoneEffect;
using kelvanor::effects::VolcanoEffect;
using kelvanor::models::enums::EffectId;

constexpr int kGroundEach = 20;
constexpr int kGroundZones = 10;
constexpr int kGroundTorches = 30;

// The square 30 frames in: the rings mid-cycle, the notes and the zones
// faded in, the torches past their first image.
std::vector<std::unique_ptr<Effect>> circles_on_the_square() {
  std::vector<std::unique_ptr<Effect>> circles;
  circles.reserve(2 * kGroundEach + kGroundZones + kGroundTorches);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto* song = kelvanor::effects::bottom_song::style(EffectId::BottomDrumbattlefield);
  for (int i = 0; i < kGroundEach; ++i) {
    const float x = static_cast<float>(i % 5) * 11.0F;
    const float z = static_cast<float>(i / 5) * 11.0F;
    circles.push_back(std::make_unique<BottomVolcanoEffect>(Float3{x, -1.0F, z}, "ring_red.tga"));
    circles.push_back(std::make_unique<BottomSongEffect>(Float3{x + 5.0F, -1.0F, z}, *song));
  }
  // The three zone styles in turn: with the aura and the casting ring, or
  // with the 60 sparkles.
  const EffectId zones[] = {EffectId::MapMagiczone, EffectId::MapMagiczone2, EffectId::Glow4};
  for (int i = 0; i < kGroundZones; ++i) {
    const auto* style = kelvanor::effects::mapzone::style(zones[i % 3]);
    circles.push_back(std::make_unique<MapZoneEffect>(
        Float3{static_cast<float>(i) * 30.0F, -1.0F, 80.0F}, *style));
  }
  const auto torch = kelvanor::effects::animated_texture_billboard::style(EffectId::TorchRed);
  for (int i = 0; i < kGroundTorches; ++i) {
    circles.push_back(std::make_unique<AnimatedTextureBillboardEffect>(
        Float3{static_cast<float>(i) * 4.0F, -1.0F, -20.0F}, *torch));
  }
  for (auto& circle : circles) {
    for (int frame = 0; frame < 30; ++frame) circle->update(warm_up);
  }
  return circles;
}

void BM_TownSquareGroundEffectsStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, circles_on_the_square);
}
BENCHMARK(BM_TownSquareGroundEffectsStepAndDrawOneFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

constexpr int kSiegeEach = 10;

// Fields and cones 30 frames in: the spikes quivering, the cones fading out.
std::vector<std::unique_ptr<Effect>> ground_skills_of_a_siege() {
  std::vector<std::unique_ptr<Effect>> skills;
  skills.reserve(2 * kSiegeEach);
  FrameContext warm_up;
  warm_up.dt = 1.0F / 60.0F;
  const auto* cones = kelvanor::effects::volcano::params(EffectId::Volcano);
  for (int i = 0; i < kSiegeEach; ++i) {
    const float x = static_cast<float>(i) * 13.0F;
    skills.push_back(std::make_unique<GravitationEffect>(Float3{x, -1.0F, 0.0F}));
    skills.push_back(std::make_unique<VolcanoEffect>(Float3{x, -1.0F, 20.0F}, *cones));
  }
  for (auto& skill : skills) {
    for (int frame = 0; frame < 30; ++frame) skill->update(warm_up);
  }
  return skills;
}

void BM_TwentyGroundSkillsStepAndDrawOneFrame(benchmark::State& state) {
  kelvanor::effects::bench::time_one_frame(state, ground_skills_of_a_siege);
}
BENCHMARK(BM_TwentyGroundSkillsStepAndDrawOneFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_PositionHash(benchmark::State& state) {
  Float3 spot{12.5F, -3.0F, 250.25F};
  for (auto _ : state) {
    benchmark::DoNotOptimize(kelvanor::effects::position_hash(spot));
    spot[0] += 1.0F;
  }
}
BENCHMARK(BM_PositionHash);

}  // namespace
