// The light of every unit and floor item is looked up every frame: the goal
// is at least 20 million lookups a second.
#include <kelvanor/formats/gat.hpp>
#include <kelvanor/formats/gnd.hpp>
#include <kelvanor/game/lightmap.hpp>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

using kelvanor::game::lightmap::ActorLightmap;

// A 400 × 400-cell map: 200 × 200 ground tiles, each with its own lightmap.
ActorLightmap make_lightmap() {
  kelvanor::formats::gnd::GndFile gnd;
  gnd.version_major = 1;
  gnd.version_minor = 7;
  gnd.width = 200;
  gnd.height = 200;
  gnd.zoom = 10;
  std::mt19937 random(7);
  gnd.lightmaps.resize(64);
  for (auto& m : gnd.lightmaps) {
    for (auto& b : m.brightness) b = static_cast<std::uint8_t>(random());
    for (auto& c : m.color) c = static_cast<std::uint8_t>(random());
  }
  gnd.surfaces.resize(64);
  for (std::size_t i = 0; i < 64; ++i) gnd.surfaces[i].lightmap_id = static_cast<std::int16_t>(i);
  gnd.cubes.resize(200 * 200);
  for (std::size_t i = 0; i < gnd.cubes.size(); ++i) {
    gnd.cubes[i].top_surface_id = static_cast<std::int32_t>(i % 64);
  }
  kelvanor::formats::gat::GatFile gat;
  gat.width = 400;
  gat.height = 400;
  gat.cells.resize(400 * 400);
  return *ActorLightmap::build(gnd, gat);
}

void IntensityAtPosThousandUnits(benchmark::State& state) {
  const auto light = make_lightmap();
  std::mt19937 random(11);
  std::uniform_real_distribution<float> coordinate(0.0f, 400.0f);
  std::vector<std::pair<float, float>> units(1000);
  for (auto& u : units) u = {coordinate(random), coordinate(random)};
  for (auto _ : state) {
    for (const auto& [x, y] : units) benchmark::DoNotOptimize(light.intensity_at_pos(x, y));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(units.size()));
}
BENCHMARK(IntensityAtPosThousandUnits);

}  // namespace
