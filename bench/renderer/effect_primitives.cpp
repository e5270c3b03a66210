// Meshing a busy frame's effect primitives on the CPU, as the frame builds
// them (every registered renderer over the list):
// - solid shapes: 100 frustums of 32 segments, 50 spheres of 16 rings by 24
//   slices and 100 ground discs; goal at most 0.4 ms per frame;
// - surfaces: 200 ribbons along Catmull-Rom curves of 16 control points
//   sampled 32 times, and 100 rings of walls of 64 segments; goal at most
//   0.6 ms for the whole frame.
// Needs a display (run it under xvfb-run on a machine without one).
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>

#include "bench_renderer.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <utility>

namespace {

using kelvanor::renderer::Renderer;
namespace effects = kelvanor::effects;

effects::EffectDrawList busy_primitive_list() {
  effects::EffectDrawList list;
  for (int i = 0; i < 100; ++i) {
    effects::Frustum f;
    f.color = {1.0F, 1.0F, 1.0F, 0.8F};
    f.position = {static_cast<float>(i), 0.0F, 10.0F};
    f.bottom_radius = 2.0F;
    f.top_radius = 4.0F;
    f.height = 6.0F;
    f.segments = 32;
    f.arc_degrees = 360.0F;
    f.u_scale = 1.0F;
    f.wave_amplitude = 0.5F;
    f.wave_frequency = 3.0F;
    f.tilt_x = 0.2F;
    f.top_alpha = 0.5F;
    f.fade_edge_on = true;
    list.push(f);
  }
  for (int i = 0; i < 50; ++i) {
    effects::Sphere s;
    s.color = {1.0F, 1.0F, 1.0F, 1.0F};
    s.center = {static_cast<float>(i), -5.0F, 0.0F};
    s.radius = 3.0F;
    s.rings = 16;
    s.slices = 24;
    s.sweep = 6.2831855F;
    s.u_scale = s.v_scale = 1.0F;
    list.push(s);
  }
  for (int i = 0; i < 100; ++i) {
    effects::GroundDisc d;
    d.color = {1.0F, 1.0F, 1.0F, 1.0F};
    d.center = {static_cast<float>(i), 0.0F, -10.0F};
    d.radius = 5.0F;
    d.width = 2.0F;
    d.arc_degrees = 360.0F;
    d.u_repeat = 2.0F;
    list.push(d);
  }
  return list;
}

effects::EffectDrawList busy_surface_list() {
  effects::EffectDrawList list;
  for (int i = 0; i < 200; ++i) {
    effects::SplineStrip s;
    for (int k = 0; k < 16; ++k) {
      const float t = static_cast<float>(k);
      s.points.push_back({static_cast<float>(i % 20) + t, -2.0F - std::sin(t * 0.7F),
                          static_cast<float>(i / 20) + std::cos(t * 0.5F)});
    }
    s.color = {1.0F, 0.8F, 0.6F, 1.0F};
    s.segments = 32;
    s.width = 0.5F;
    list.push(std::move(s));
  }
  for (int i = 0; i < 100; ++i) {
    effects::RadialRing r;
    r.color = {1.0F, 1.0F, 1.0F, 0.8F};
    r.center = {static_cast<float>(i), 0.0F, 5.0F};
    r.radius = 4.0F;
    r.tilt = 1.2F;
    r.segments = 64;
    r.height = 3.0F;
    for (std::size_t k = 0; k < r.height_profile.size(); ++k) {
      r.height_profile[k] = k % 7 == 3 ? 0.0F : 1.0F;
    }
    list.push(r);
  }
  return list;
}

void prepare_effect_list(benchmark::State& state, const effects::EffectDrawList& list) {
  const auto renderer = kelvanor::bench::open_bench_renderer(state, 320, 240);
  if (!renderer) return;
  Renderer& r = *renderer;
  // Kept from frame to frame, as the renderer keeps it.
  kelvanor::renderer::DrawRecordList records;
  for (auto _ : state) {
    kelvanor::renderer::build_effect_records(list, r.camera(), r.texture_cache(),
                                             r.white_bind_group(), r.primitive_registry(), 320.0F,
                                             240.0F, records);
    benchmark::DoNotOptimize(records.records().data());
  }
}

void BM_PrepareSolidEffectPrimitives(benchmark::State& state) {
  prepare_effect_list(state, busy_primitive_list());
}
BENCHMARK(BM_PrepareSolidEffectPrimitives)->Unit(benchmark::kMicrosecond);

void BM_PrepareSurfaceEffectPrimitives(benchmark::State& state) {
  prepare_effect_list(state, busy_surface_list());
}
BENCHMARK(BM_PrepareSurfaceEffectPrimitives)->Unit(benchmark::kMicrosecond);

}  // namespace
