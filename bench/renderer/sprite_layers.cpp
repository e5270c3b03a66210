// Composing the layered frames of 200 units in view, seven layers each
// (body, head, three headgears, weapon, shield): the per-frame share of the
// sprite composition in the client's CPU budget.
#include <kelvanor/renderer/sprite.hpp>
#include <kelvanor/test_support/sprite_lists.hpp>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using kelvanor::formats::act::ActFile;
using kelvanor::formats::act::AnchorPoint;
using kelvanor::formats::act::Motion;
using kelvanor::formats::act::SpriteAnimationState;
using kelvanor::formats::act::SpriteFrame;
using kelvanor::renderer::EntitySprite;
using kelvanor::renderer::SpriteLayer;
using kelvanor::renderer::SpriteTextures;

// Eight directions of standing and walking, three frames, one layer each.
ActFile act() {
  ActFile out;
  for (int r = 0; r < 16; ++r) {
    auto& action = out.actions.emplace_back();
    for (int f = 0; f < 3; ++f) {
      Motion m;
      SpriteFrame layer;
      layer.x = f;
      layer.y = -40;
      m.layers.push_back(layer);
      m.attach_points.push_back(AnchorPoint{0, 1, -60, 0});
      action.frames.push_back(std::move(m));
    }
  }
  return out;
}

EntitySprite unit() {
  const auto textures = kelvanor::test_support::textures_of_sizes({{40, 80}}, 1);
  EntitySprite s;
  s.body_textures = textures;
  s.body_animation = act();
  for (auto* layer : {&s.head, &s.head_top, &s.head_mid, &s.head_bottom, &s.weapon, &s.shield}) {
    *layer = SpriteLayer{textures, act()};
  }
  return s;
}

void BM_BuildLayers200Units(benchmark::State& state) {
  const auto sprite = unit();
  SpriteAnimationState walking;
  walking.group = 1;
  for (auto _ : state) {
    std::size_t batches = 0;
    for (int u = 0; u < 200; ++u) {
      walking.direction = static_cast<std::uint32_t>(u % 8);
      walking.frame = static_cast<std::uint32_t>(u % 3);
      const auto out = sprite.build_layers(walking, true, static_cast<std::uint8_t>(u % 8), 0,
                                           {static_cast<float>(u * 5), 300.0F}, 0.5F, 1.0F,
                                           {0.0001F, 0.0002F}, 0, false);
      batches += out.size();
    }
    benchmark::DoNotOptimize(batches);
  }
}
BENCHMARK(BM_BuildLayers200Units)->Unit(benchmark::kMicrosecond);

}  // namespace
