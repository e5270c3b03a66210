// What an effect identifier is: an effect-animation file, a procedural
// effect, a sprite effect or a sprite-particle emitter, with its lifetime.
// Until the effect tables are filled no identifier has an effect entry.
//
// Threads: pure lookups over fixed data; any thread.
// Failure: nothing here fails; unknown identifiers give none or 0.
#pragma once

#include <kelvanor/models/enums/effect_id.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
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
  std::string_view sprite;
  friend bool operator==(const SprDef&, const SprDef&) = default;
};
struct Spr {
  SprDef def;
  std::uint32_t duration_ms = 0;
  friend bool operator==(const Spr&, const Spr&) = default;
};
// A sprite-particle emitter.
struct Particle {
  std::string_view sprite;
  std::uint32_t duration_ms = 0;
  friend bool operator==(const Particle&, const Particle&) = default;
};
}  // namespace entry

using EffectEntry = std::variant<entry::Str, entry::Procedural, entry::Spr, entry::Particle>;

[[nodiscard]] std::optional<EffectEntry> effect_entry(models::enums::EffectId id);

// The lifetime of a procedural effect spawned without one: 0 when it has
// none of its own, `kUntilDespawned`, or milliseconds.
[[nodiscard]] std::uint32_t custom_duration_ms(models::enums::EffectId id);

}  // namespace kelvanor::effects::table
