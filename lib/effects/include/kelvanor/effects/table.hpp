// What an effect identifier is: an effect-animation file, a procedural
// effect, a sprite effect, a sprite-particle emitter or nothing, with its
// lifetime, its effect-animation names and its sprite definition.
//
// Threads: pure lookups over constant tables; any thread.
// Failure: nothing here fails or allocates; identifiers a table does not
// list give none, an empty list or 0.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

namespace kelvanor::effects::table {

// A lifetime that never runs out: the effect lives until it is despawned.
inline constexpr std::uint32_t kUntilDespawned = 0xFFFFFFFFu;

namespace entry {
// An effect-animation file "data/texture/effect/<name>.str". Without
// `looping` the animation stops being drawn after its last frame while its
// lifetime runs on.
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
// One sprite animation.
struct SprDef {
  // RGBA multiplied into the sprite.
  std::array<float, 4> color{1, 1, 1, 1};
  // Archive path without extension (the runtime adds ".spr" and ".act").
  std::string_view sprite;
  // Taken modulo the sprite's action count.
  std::uint64_t action = 0;
  // Multiplied by the spawn request's scale.
  float scale = 1;
  // Frames of 1/60 s per animation frame.
  float frame_ticks = 1;
  // Added to the placement's height (negative lifts the sprite).
  float y_offset = 0;
  // Wraps around; otherwise holds its last frame.
  bool looping = false;
  bool additive = false;
  friend bool operator==(const SprDef&, const SprDef&) = default;
};
struct Spr {
  SprDef def;
  std::uint32_t duration_ms = 0;
  friend bool operator==(const Spr&, const Spr&) = default;
};
// From the given particle age on, the alpha restarts at `value` and swings
// between 0 and `target`.
struct AlphaKeyframe {
  std::uint32_t frame = 0;
  float value = 0;
  float target = 0;
  friend bool operator==(const AlphaKeyframe&, const AlphaKeyframe&) = default;
};
// A sprite-particle emitter. Frames are of 1/60 s; ranges are inclusive and
// chosen in at random.
struct Particle {
  // A new burst every this many frames; none for a single burst.
  std::optional<std::uint32_t> repeat_period{};
  // Frames before a particle's first change of direction, and between changes.
  std::array<std::uint32_t, 2> first_wander_delay{};
  std::array<std::uint32_t, 2> wander_period{};
  // Largest change of direction, degrees either way.
  float wander_jitter = 0;
  // 2 no changes of direction; 1 changes with a new speed; 0 keeps the speed.
  std::uint8_t wander_mode = 0;
  std::span<const AlphaKeyframe> alpha_keyframes{};
  // Particles per burst.
  std::array<std::uint32_t, 2> count{};
  // World units per frame.
  std::array<float, 2> speed{};
  // A random direction from `elevation`; otherwise along the vertical axis.
  bool random_direction = false;
  // Degrees.
  std::array<float, 2> elevation{};
  // Milliseconds.
  float particle_life = 0;
  float size = 0;
  float base_alpha = 0;
  // Frames per animation frame of the particle sprite.
  float frame_delay = 0;
  // Added to the spawn point's height.
  float vertical_offset = 0;
  // Particles start at a random point of a disc of this radius.
  float spawn_radius = 0;
  // Added to the vertical speed per second.
  float gravity = 0;
  // Every burst starts at the current position of what the effect is
  // attached to, not at the first one.
  bool use_anchor = false;
  bool shrink = false;
  bool twinkle = false;
  bool body_flash = false;
  std::array<std::uint32_t, 2> flash_frame_range{};
  std::array<std::uint8_t, 3> flash_color{};
  // Archive path of the particle sprite without extension.
  std::string_view sprite;
  std::uint32_t duration_ms = 0;

  // The keyframes are compared by value, not by where they are stored.
  friend bool operator==(const Particle& a, const Particle& b);
};
}  // namespace entry

using EffectEntry = std::variant<entry::Str, entry::Procedural, entry::Spr, entry::Particle>;

// What the runtime builds for the identifier; none when it has no visual.
[[nodiscard]] std::optional<EffectEntry> effect_entry(models::enums::EffectId id);

// The entry the identifier's own tables give, in the order sprite, emitter,
// first effect-animation name (not looping), procedural; none otherwise.
// `effect_entry` answers it for every identifier it has no fixed answer for.
[[nodiscard]] std::optional<EffectEntry> bucket_default(models::enums::EffectId id);

// The lifetime of an effect-animation, sprite or emitter entry: 0 when the
// identifier has none, `kUntilDespawned`, or milliseconds.
[[nodiscard]] std::uint32_t default_duration_ms(models::enums::EffectId id);

// The lifetime of a procedural effect spawned without one: 0 when it has
// none of its own, `kUntilDespawned`, or milliseconds.
[[nodiscard]] std::uint32_t custom_duration_ms(models::enums::EffectId id);

// The identifier's effect-animation base names; empty when it has none.
[[nodiscard]] std::span<const std::string_view> str_aliases(models::enums::EffectId id);

// The effect-animation name the runtime plays for the identifier's `Str`
// entry, chosen by the count of effects spawned so far for the few
// identifiers that vary; empty when it has no names (the entry's name
// stands).
[[nodiscard]] std::string_view str_variant(models::enums::EffectId id, std::uint64_t counter);

[[nodiscard]] std::optional<entry::SprDef> spr_def(models::enums::EffectId id);

// Whether the factory's placeholder for the identifier carries its first
// effect-animation name.
[[nodiscard]] bool is_hybrid(models::enums::EffectId id);

}  // namespace kelvanor::effects::table
