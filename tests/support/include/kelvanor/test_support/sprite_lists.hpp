// Unit sprites without a GPU, for tests, benchmarks and fuzz targets:
// textures that are sizes alone, and a unit's actor and shadow batches
// composed on their own (a composition and a list of their own), as the
// frame composes them.
// Test-only; main thread.
#pragma once

#include <kelvanor/formats/act.hpp>
#include <kelvanor/formats/sprite_animation.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace kelvanor::test_support {

// Images of these sizes with empty bind groups (a clip of them draws
// nothing but composes as a texture's would).
inline renderer::SpriteTextures textures_of_sizes(std::vector<std::array<std::uint32_t, 2>> sizes,
                                                  std::uint64_t indexed_count) {
  renderer::SpriteTextures out;
  out.bind_groups.resize(sizes.size());
  out.sizes = std::move(sizes);
  out.indexed_count = indexed_count;
  return out;
}

inline std::vector<renderer::SpriteBatch> actor_batches(
    const renderer::EntitySprite& sprite, const formats::act::SpriteAnimationState& state,
    std::uint8_t view_direction, std::uint8_t head_direction, renderer::Float2 anchor, float depth,
    float scale, renderer::Float2 gradient, const renderer::effect::BodyChannels& channels) {
  renderer::SpriteComposition composition;
  renderer::SpriteList list;
  renderer::sprite::append_actor_batches(sprite, state, view_direction, head_direction, anchor,
                                         depth, scale, gradient, channels, composition, list);
  return renderer::batches_of(list);
}

inline std::vector<renderer::SpriteBatch> shadow_batches(const formats::act::ActFile& animation,
                                                         const renderer::SpriteTextures& textures,
                                                         renderer::Float2 anchor, float depth,
                                                         float scale, renderer::Float2 gradient) {
  renderer::SpriteList list;
  renderer::sprite::append_shadow_batches(animation, textures, anchor, depth, scale, gradient,
                                          list);
  return renderer::batches_of(list);
}

inline std::vector<renderer::SpriteBatch> shadow_batches(const renderer::EntitySprite& sprite,
                                                         renderer::Float2 anchor, float depth,
                                                         float scale, renderer::Float2 gradient) {
  renderer::SpriteList list;
  sprite.append_shadow_batches(anchor, depth, scale, gradient, list);
  return renderer::batches_of(list);
}

}  // namespace kelvanor::test_support
