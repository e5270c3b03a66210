// One frame's effect composition: 100 procedural effects of four billboard
// draws each, 30 sprite effects, 10 sprite bursts of 100 particles and 20
// effect-animation effects, then the records of the composed list as the
// frame builds them (billboards first). Goal: at most 0.5 ms per frame.
// Needs a display (run it under xvfb-run on a machine without one).
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/renderer/effect/scene.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/renderer.hpp>
#include <kelvanor/test_support/fake_effects.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include "bench_renderer.hpp"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <optional>

namespace {

using kelvanor::models::enums::EffectId;
using kelvanor::renderer::Renderer;
namespace effects = kelvanor::effects;
namespace effect = kelvanor::renderer::effect;
namespace entry = kelvanor::effects::table::entry;

constexpr const char* kBenchSprite = "data/sprite/fx";

// Four billboards around `x`, one of each drawn shape.
std::vector<effects::EffectPrimitiveDraw> four_billboards(float x) {
  effects::Billboard quad;
  quad.width = quad.height = 4.0F;
  quad.position = {x, -5.0F, 0.0F};
  quad.color = {1, 1, 1, 1};
  effects::BillboardDisc disc;
  disc.radius = 6.0F;
  disc.segments = 16;
  disc.position = {x, -5.0F, 5.0F};
  effects::BillboardFan fan;
  fan.radius = 3.0F;
  fan.segments = 16;
  fan.position = {x, -5.0F, -5.0F};
  effects::BillboardRing ring;
  ring.radius = 5.0F;
  ring.width = 1.0F;
  ring.segments = 24;
  ring.position = {x, 0.0F, 0.0F};
  return {quad, disc, fan, ring};
}

void BM_ComposeEffectFrameAndBillboardRecords(benchmark::State& state) {
  const auto renderer = kelvanor::bench::open_bench_renderer(state, 320, 240);
  if (!renderer) return;
  Renderer& r = *renderer;

  auto source = std::make_shared<kelvanor::test_support::FakeEffectSource>();
  source->add_code_kind(EffectId::Hit1);
  entry::SprDef def;
  def.sprite = kBenchSprite;
  def.color = {1, 1, 1, 1};
  def.frame_ticks = 2;
  def.looping = true;
  source->entries[EffectId::Torch] = entry::Spr{def, 100000};
  entry::Particle burst;
  burst.sprite = kBenchSprite;
  burst.count = {100, 100};
  burst.particle_life = 1.0e9F;
  burst.spawn_radius = 20.0F;
  burst.duration_ms = kelvanor::effects::table::kUntilDespawned;
  source->entries[EffectId::Firefly] = burst;
  source->entries[EffectId::NpcEarthquake] = entry::Str{"quake", 100000, true};

  effect::EffectHolder holder(source, effect::BurstRng(1));
  effects::EffectQueue queue;
  for (int i = 0; i < 100; ++i) queue.spawn_at(EffectId::Hit1, {static_cast<float>(i), 0, 0});
  for (int i = 0; i < 30; ++i) queue.spawn_at(EffectId::Torch, {static_cast<float>(i), 0, 10});
  for (int i = 0; i < 10; ++i) queue.spawn_at(EffectId::Firefly, {static_cast<float>(i), 0, 20});
  for (int i = 0; i < 20; ++i) queue.spawn_at(EffectId::NpcEarthquake, {0, 0, 0});
  const effect::EffectHolder::PositionLookup no_units =
      [](std::uint32_t) -> std::optional<std::array<float, 3>> { return std::nullopt; };
  holder.drain_queue(queue, no_units);
  holder.update(
      {std::nullopt, std::nullopt, 1.0F / 60.0F},
      [](std::uint32_t) -> std::optional<float> { return std::nullopt; }, no_units);
  const auto& states = source->states(EffectId::Hit1);
  for (std::size_t i = 0; i < states.size(); ++i) {
    states[i]->front_draws = four_billboards(static_cast<float>(i) - 50.0F);
  }

  kelvanor::renderer::EffectSpriteCache sprites;
  kelvanor::formats::act::ActFile act;
  kelvanor::formats::act::SpriteFrame layer;
  kelvanor::formats::act::Motion motion;
  motion.layers = {layer};
  act.actions.push_back({{motion}});
  kelvanor::renderer::EffectSpriteEntry sprite{
      kelvanor::test_support::textures_of_sizes({{16, 16}}, 1), act};
  sprite.textures.bind_groups.resize(1);
  sprites.insert(kBenchSprite, std::move(sprite));
  const effect::StrEffectCache str_cache;
  const effect::scene::UnitResolver units = [](std::uint32_t) {
    return std::optional<kelvanor::renderer::Vec3>{};
  };

  // Kept from frame to frame, as the renderer and the client keep theirs.
  kelvanor::renderer::DrawRecordList records;
  effect::scene::EffectFrame frame;
  for (auto _ : state) {
    effect::scene::compose_effect_frame(
        {holder, sprites, str_cache, r.camera(), units, {}, {320.0F, 240.0F}, 10.0F, 1.0F}, frame);
    kelvanor::renderer::build_effect_records(frame.draw_list, r.camera(), r.texture_cache(),
                                             r.white_bind_group(), r.primitive_registry(), 320.0F,
                                             240.0F, records);
    benchmark::DoNotOptimize(records.records().data());
    benchmark::DoNotOptimize(frame.sprite_batches.data());
  }
}
BENCHMARK(BM_ComposeEffectFrameAndBillboardRecords)->Unit(benchmark::kMicrosecond);

}  // namespace
