// One frame of sprite-file effects: the draws of 50 sprite effects and 20
// bursts of 100 particles, sorted, alone and with their overlay batches;
// both lists are kept from frame to frame (goal: 0.3 ms per frame for both).
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect_sprite.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::Motion;
using kelvanor::formats::act::SpriteFrame;
using kelvanor::renderer::BurstEmitter;
using kelvanor::renderer::Camera;
using kelvanor::renderer::EffectSpriteCache;
using kelvanor::renderer::EffectSpriteEntry;
using kelvanor::renderer::SprEmitter;
using kelvanor::renderer::SpriteEffectEmitter;
using kelvanor::renderer::SpriteTextures;

// Eight frames of one layer over two 32 × 32 images, with bindings that
// need no GPU.
EffectSpriteEntry bench_entry() {
  ActFile act;
  auto& action = act.actions.emplace_back();
  for (int f = 0; f < 8; ++f) {
    Motion motion;
    SpriteFrame layer;
    layer.sprite_index = f % 2;
    motion.layers.push_back(layer);
    action.frames.push_back(motion);
  }
  EffectSpriteEntry entry{kelvanor::test_support::textures_of_sizes({{32, 32}, {32, 32}}, 2),
                          std::move(act)};
  entry.textures.bind_groups.resize(2);
  return entry;
}

// 50 sprite effects spread over the ground in front of the camera, then 20
// bursts of 100 particles each.
std::vector<SpriteEffectEmitter> bench_emitters() {
  std::vector<SpriteEffectEmitter> emitters;
  for (int i = 0; i < 50; ++i) {
    SprEmitter e;
    e.sprite = "data/sprite/fx";
    e.position = {static_cast<float>(i % 10) * 8.0F - 40.0F, 0.0F,
                  static_cast<float>(i / 10) * 8.0F - 20.0F};
    e.elapsed = static_cast<float>(i) * 0.05F;
    e.frame_delay = 2.0F;
    e.loop = true;
    emitters.emplace_back(e);
  }
  for (int b = 0; b < 20; ++b) {
    BurstEmitter e;
    e.sprite = "data/sprite/fx";
    e.twinkle = b % 2 == 0;
    e.shrink = true;
    for (int p = 0; p < 100; ++p) {
      const float t = static_cast<float>(p) / 100.0F;
      e.particles.push_back(
          {std::nullopt, {static_cast<float>(b) * 4.0F - 40.0F, -t * 30.0F, t * 10.0F}, t, 1.5F});
    }
    emitters.emplace_back(std::move(e));
  }
  return emitters;
}

void bench_frame(benchmark::State& state, bool with_batches) {
  EffectSpriteCache cache;
  cache.insert("data/sprite/fx", bench_entry());
  Camera camera;
  camera.aspect = 1280.0F / 720.0F;
  const auto emitters = bench_emitters();
  // Kept from frame to frame, as the client's effect frame keeps them.
  kelvanor::renderer::EmitterDrawList draws;
  std::vector<kelvanor::renderer::SpriteBatch> batches;
  for (auto _ : state) {
    kelvanor::renderer::collect_sprite_effect_draws(emitters, cache, camera, 1280, 720, draws);
    benchmark::DoNotOptimize(draws.draws.data());
    if (with_batches) {
      kelvanor::renderer::build_emitter_batches(draws.draws, batches);
      benchmark::DoNotOptimize(batches.data());
    }
    benchmark::ClobberMemory();
  }
}

void BM_SpriteEffectDraws(benchmark::State& state) { bench_frame(state, false); }
BENCHMARK(BM_SpriteEffectDraws)->Unit(benchmark::kMicrosecond);

void BM_SpriteEffectDrawsAndBatches(benchmark::State& state) { bench_frame(state, true); }
BENCHMARK(BM_SpriteEffectDrawsAndBatches)->Unit(benchmark::kMicrosecond);

}  // namespace
