// What an effect identifier is: an effect-animation file, a procedural
// effect, a sprite effect or a sprite-particle emitter, with its lifetime.
// Until the effect tables are filled no identifier has an effect entry.
//
// Threads: pure lookups over fixed data; any thread.
// Failure: nothing here fails; unknown identifiers give none or 0.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <variant>

namespace kelvanor::effects::table {

// A lifetime that never runs out: the effect lives until it is despawned.
inline constexpr std::uint32_t kUntilDespawned = 0xFFFFFFFFu;

namespace entry {
// An effect-animation file "data/texture/effect/<name>.str".
struct Str {
  std::string_view name;
  std::uint32_t duration_ms = 0;
  bool looping = false;
  friend bool operator==(const Str&, const Str&) = default;
};
// Built by the effect factory.
struct Procedural {
  friend bool operator==(const Procedural&, const Procedural&) = default;
};
// One sprite animation; `sprite` is its archive path without extension.
struct SprDef {
  std::array<float, 4> color{1.0F, 1.0F, 1.0F, 1.0F};  // RGBA multiplied into the sprite
  std::string_view sprite;
  std::uint64_t action = 0;  // taken modulo the sprite's action count
  float scale = 1.0F;
  float frame_ticks = 1.0F;  // frames of 1/60 s per animation frame
  float y_offset = 0.0F;     // added to the placement's y
  bool looping = false;
  bool additive = false;
  friend bool operator==(const SprDef&, const SprDef&) = default;
};
struct Spr {
  SprDef def;
  std::uint32_t duration_ms = 0;
  friend bool operator==(const Spr&, const Spr&) = default;
};
// From `frame` on, a particle's blink value restarts at `value` and swings
// between 0 and `target` (never negative).
struct AlphaKeyframe {
  std::uint32_t frame = 0;
  float value = 0.0F;
  float target = 0.0F;
  friend bool operator==(const AlphaKeyframe&, const AlphaKeyframe&) = default;
};
// A sprite-particle emitter. Frames are 1/60 s, angles degrees, speeds
// world units per frame.
struct Particle {
  // A new group every this many frames; none emits a single group.
  std::optional<std::uint32_t> repeat_period;
  std::array<std::uint32_t, 2> first_wander_delay{0, 0};  // frames (min, max)
  std::array<std::uint32_t, 2> wander_period{0, 0};       // frames (min, max)
  float wander_jitter = 0.0F;                             // largest change of heading and elevation
  // 2 never changes direction; 0 keeps the speed at a change; 1 picks a new one.
  std::uint8_t wander_mode = 2;
  std::span<const AlphaKeyframe> alpha_keyframes;
  std::array<std::uint32_t, 2> count{0, 0};  // particles per group (min, max)
  std::array<float, 2> speed{0.0F, 0.0F};
  bool random_direction = false;               // else straight up
  std::array<float, 2> elevation{0.0F, 0.0F};  // polar angle from +y
  float particle_life = 0.0F;                  // milliseconds
  float size = 1.0F;
  float base_alpha = 1.0F;
  float frame_delay = 1.0F;  // frames each sprite frame is shown
  float vertical_offset = 0.0F;
  float spawn_radius = 0.0F;
  float gravity = 0.0F;  // world units per second squared, added to y speed
  bool use_anchor = false;
  bool shrink = false;
  bool twinkle = false;
  bool body_flash = false;
  std::array<std::uint32_t, 2> flash_frame_range{0, 0};
  std::array<std::uint8_t, 3> flash_colour{255, 255, 255};
  std::string_view sprite;
  std::uint32_t duration_ms = 0;
  // Every field but the keyframes, for the comparison below.
  [[nodiscard]] auto fields() const {
    return std::tie(repeat_period, first_wander_delay, wander_period, wander_jitter, wander_mode,
                    count, speed, random_direction, elevation, particle_life, size, base_alpha,
                    frame_delay, vertical_offset, spawn_radius, gravity, use_anchor, shrink,
                    twinkle, body_flash, flash_frame_range, flash_colour, sprite, duration_ms);
  }

  // The keyframes compare by content: a span itself has no equality.
  friend bool operator==(const Particle& a, const Particle& b) {
    return std::equal(a.alpha_keyframes.begin(), a.alpha_keyframes.end(), b.alpha_keyframes.begin(),
                      b.alpha_keyframes.end()) &&
           a.fields() == b.fields();
  }
};
}  // namespace entry

using EffectEntry = std::variant<entry::Str, entry::Procedural, entry::Spr, entry::Particle>;

[[nodiscard]] std::optional<EffectEntry> effect_entry(models::enums::EffectId id);

// The effect-animation base name to play for an identifier with several,
// chosen by the runtime's spawn counter; empty when the identifier has none
// of its own (the entry's name is then played).
[[nodiscard]] std::string_view str_variant(models::enums::EffectId id, std::uint64_t counter);

// The lifetime of a procedural effect spawned without one: 0 when it has
// none of its own, `kUntilDespawned`, or milliseconds.
[[nodiscard]] std::uint32_t custom_duration_ms(models::enums::EffectId id);

}  // namespace kelvanor::effects::table
