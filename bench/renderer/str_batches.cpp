// One frame of effect animations: the batches of 50 live STR effects of 10
// layers of 20 keys each (base keys with their change keys), looping at
// different times. Goal: at most 0.2 ms per frame.
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/str_pipeline.hpp>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

namespace effect = kelvanor::renderer::effect;
using kelvanor::formats::str_effect::EffectFrame;
using kelvanor::formats::str_effect::EffectLayer;

// Ten pairs of a base key and its change key, every 10 frames, over four
// textures that animate.
EffectLayer bench_str_layer(int layer) {
  EffectLayer out;
  out.texture_names = {"a.bmp", "b.bmp", "c.bmp", "d.bmp"};
  for (int k = 0; k < 10; ++k) {
    EffectFrame base;
    base.frame = k * 10;
    base.position = {320.0F + static_cast<float>(layer), 320.0F};
    base.corner_x = {-16, 16, 16, -16};
    base.corner_y = {-16, -16, 16, 16};
    base.color = {255, 200, 100, 200};
    base.source_blend = 5;
    base.destination_blend = 2;
    EffectFrame change;
    change.frame = k * 10;
    change.key_type = 1;
    change.position = {0.5F, -0.25F};
    change.rotation = 4.0F;
    change.color = {0, 0, 0, -2};
    change.texture_animation_mode = 3;
    change.texture_animation_speed = 0.5F;
    out.keyframes.push_back(base);
    out.keyframes.push_back(change);
  }
  return out;
}

void BM_StrEffectBatches(benchmark::State& state) {
  effect::StrEffectEntry entry;
  entry.file.frame_rate = 30;
  entry.file.last_frame = 100;
  for (int l = 0; l < 10; ++l) {
    entry.file.layers.push_back(bench_str_layer(l));
    entry.texture_names.push_back(entry.file.layers.back().texture_names);
    entry.textures.emplace_back(4, kelvanor::renderer::gpu::BindGroup{});
  }
  effect::StrEffectCache cache;
  cache.insert("fx", std::move(entry));

  std::vector<effect::StrEmitterInput> inputs;
  for (int i = 0; i < 50; ++i) {
    inputs.push_back({"fx",
                      {static_cast<float>(i % 10) * 5.0F, 0.0F, static_cast<float>(i / 10) * 5.0F},
                      static_cast<float>(i) * 0.37F,
                      true});
  }
  kelvanor::renderer::Camera camera;
  camera.aspect = 320.0F / 240.0F;
  for (auto _ : state) {
    auto batches = effect::build_str_effect_batches(inputs, cache, camera, 320.0F, 240.0F, 10.0F);
    benchmark::DoNotOptimize(batches.data());
  }
}
BENCHMARK(BM_StrEffectBatches)->Unit(benchmark::kMicrosecond);

}  // namespace
