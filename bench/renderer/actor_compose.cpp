// Composing 200 units in view, seven layers each, with one ghost copy behind
// each and a tint: the per-frame share of the actor composition in the
// client's frame-time goal.
#include <kelvanor/renderer/effect/holder.hpp>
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
using kelvanor::renderer::effect::BodyChannels;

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

void BM_ComposeActors200Units(benchmark::State& state) {
  const auto textures = kelvanor::test_support::textures_of_sizes({{40, 80}}, 1);
  EntitySprite sprite;
  sprite.body_textures = textures;
  sprite.body_animation = act();
  for (auto* layer : {&sprite.head, &sprite.head_top, &sprite.head_mid, &sprite.head_bottom,
                      &sprite.weapon, &sprite.shield}) {
    *layer = SpriteLayer{textures, act()};
  }
  BodyChannels channels;
  channels.tint = std::array<std::uint8_t, 3>{255, 200, 200};
  kelvanor::effects::BodyCopy copy;
  copy.offset = {4, 0};
  copy.alpha = 0.5F;
  channels.copies = {copy};
  SpriteAnimationState walking;
  walking.group = 1;
  // The frame's list and the unit's composition, kept from frame to frame
  // as the scene keeps them.
  kelvanor::renderer::SpriteList list;
  kelvanor::renderer::SpriteComposition composition;
  for (auto _ : state) {
    list.clear();
    for (int u = 0; u < 200; ++u) {
      walking.direction = static_cast<std::uint32_t>(u % 8);
      walking.frame = static_cast<std::uint32_t>(u % 3);
      kelvanor::renderer::sprite::append_actor_batches(
          sprite, walking, static_cast<std::uint8_t>(u % 8), 0, {static_cast<float>(u * 5), 300.0F},
          0.5F, 1.0F, {0.0001F, 0.0002F}, channels, composition, list);
    }
    benchmark::DoNotOptimize(list.runs.data());
  }
}
BENCHMARK(BM_ComposeActors200Units)->Unit(benchmark::kMicrosecond);

}  // namespace
