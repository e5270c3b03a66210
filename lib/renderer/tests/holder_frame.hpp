// What the real-frame tests of single effect kinds share: spawning one
// effect through the holder's effect source with no units about, stepping
// it, and composing the holder's frame as the scene does.
#pragma once

#include <kelvanor/effects/effect.hpp>
#include <kelvanor/effects/effect_queue.hpp>
#include <kelvanor/models/enums/effect_id.hpp>
#include <kelvanor/renderer/camera.hpp>
#include <kelvanor/renderer/effect/holder.hpp>
#include <kelvanor/renderer/effect/scene.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace kelvanor::renderer::testing {

inline std::optional<std::array<float, 3>> no_unit_position(std::uint32_t /*id*/) {
  return std::nullopt;
}
inline std::optional<float> no_unit_facing(std::uint32_t /*id*/) { return std::nullopt; }

// Spawns `id` at `spot` through the holder and answers the effect it built
// when it is a `Kind` (a failure and null otherwise).
template <class Kind>
const Kind* spawn_one_effect(effect::EffectHolder& holder, models::enums::EffectId id, Vec3 spot) {
  effects::EffectQueue queue;
  queue.spawn_at(id, {spot.x, spot.y, spot.z});
  holder.drain_queue(queue, no_unit_position);
  if (holder.effects().size() != 1U) {
    ADD_FAILURE() << holder.effects().size() << " effects spawned";
    return nullptr;
  }
  const auto* code = std::get_if<effect::CodePayload>(&holder.effects()[0].payload);
  const Kind* kind = code != nullptr ? dynamic_cast<const Kind*>(code->effect.get()) : nullptr;
  if (kind == nullptr) ADD_FAILURE() << "the holder built another kind";
  return kind;
}

// `frames` updates of 1/60 s.
inline void step_holder(effect::EffectHolder& holder, int frames) {
  effects::FrameContext frame;
  frame.dt = 1.0F / 60.0F;
  for (int i = 0; i < frames; ++i) holder.update(frame, no_unit_facing, no_unit_position);
}

// The holder's effects composed for a 128 x 96 frame with no units about.
inline effect::scene::EffectFrame compose_holder_frame(const effect::EffectHolder& holder,
                                                       const Camera& camera) {
  const effect::StrEffectCache str_cache;
  const EffectSpriteCache sprites;
  const effect::scene::UnitResolver units = [](std::uint32_t) { return std::optional<Vec3>{}; };
  effect::scene::EffectFrame frame;
  effect::scene::compose_effect_frame(
      {holder, sprites, str_cache, camera, units, {}, {128.0F, 96.0F}, 10.0F, 0.0F}, frame);
  return frame;
}

}  // namespace kelvanor::renderer::testing
