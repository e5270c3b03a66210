// Meshing a busy frame's effect primitives on the CPU: the records of 100
// frustums of 32 segments, 50 spheres of 16 rings by 24 slices and 100
// ground discs, built as the frame builds them (every registered renderer
// over the list). Goal: at most 0.4 ms per frame. Needs a display (run it
// under xvfb-run on a machine without one).
#include <kelvanor/effects/draw.hpp>
#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>

#include "bench_renderer.hpp"

#include <benchmark/benchmark.h>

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

void BM_PrepareSolidEffectPrimitives(benchmark::State& state) {
  const auto renderer = kelvanor::bench::open_bench_renderer(state, 320, 240);
  if (!renderer) return;
  Renderer& r = *renderer;
  const auto list = busy_primitive_list();
  for (auto _ : state) {
    auto records = kelvanor::renderer::build_effect_records(list, r.camera(), r.texture_cache(),
                                                            r.white_bind_group(),
                                                            r.primitive_registry(), 320.0F, 240.0F);
    benchmark::DoNotOptimize(records.data());
  }
}
BENCHMARK(BM_PrepareSolidEffectPrimitives)->Unit(benchmark::kMicrosecond);

}  // namespace
