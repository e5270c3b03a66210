// The frame's effects, assembled once per frame just before rendering: the
// sprite batches of sprite-file effects, the effect draw list with the
// client's own draws after every effect's, and the sprite-particle records.
//
// The effect-animation (STR) batches follow the sprite effects' batches.
//
// Threads: main thread only. Failure: nothing here fails.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect/str_pipeline.hpp>
#include <kelvanor/renderer/effect_dispatch.hpp>
#include <kelvanor/renderer/effect_sprite.hpp>
#include <kelvanor/renderer/math.hpp>
#include <kelvanor/renderer/sprite.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kelvanor::renderer {
class Camera;
}  // namespace kelvanor::renderer

namespace kelvanor::renderer::effect::scene {

// The world position of a unit effects are attached to; none for a unit
// that is not known.
using UnitResolver = std::function<std::optional<Vec3>(std::uint32_t)>;

struct EffectFrameInputs {
  const EffectHolder& holder;
  const EffectSpriteCache& sprite_cache;
  const StrEffectCache& str_cache;
  const Camera& camera;
  const UnitResolver& units;
  // Draws the client built for this frame (arrows, graffiti, cast marks).
  std::span<const effects::EffectPrimitiveDraw> extra_draws;
  std::array<float, 2> screen_size{0.0F, 0.0F};  // logical pixels
  // The map's ground tile size; 10 without a map.
  float str_size_factor = 10.0F;
  float time = 0.0F;
};

struct EffectFrame {
  std::vector<SpriteBatch> sprite_batches;
  effects::EffectDrawList draw_list;
  std::vector<DrawRecord> particle_records;
  // The sprite effects' draws the batches were built from.
  EmitterDrawList emitter_draws;
};

// What every procedural effect sees when asked for its draws: the camera's
// eye (with its height limit), its target, the world's up (0, -1, 0), the
// screen size and the time.
[[nodiscard]] effects::EffectView effect_view(const Camera& camera,
                                              std::array<float, 2> screen_size, float time);

// The sprite effects' batches (sprite-file effects, then bursts, then
// effect-animation files), the procedural effects' draws in holder order
// and the sprite-particle records of the finished front list. The extra
// draws land in the front list after every effect's draws, in their order,
// and never behind. They go into `frame`, which the caller keeps from frame
// to frame: its sprite batches and draw lists are refilled in place, keeping their
// storage, so that a frame like the last allocates little. Between frames
// its batches still point into the caches they were built from; they are
// only read again after the next composition.
void compose_effect_frame(const EffectFrameInputs& inputs, EffectFrame& frame);

}  // namespace kelvanor::renderer::effect::scene
