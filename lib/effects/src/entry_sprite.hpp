// The sprite an effect entry draws, shared by the sprite preload lists.
#pragma once

#include <kelvanor/effects/table.hpp>

#include <optional>
#include <string_view>

namespace kelvanor::effects::table {

// The sprite path of a sprite or sprite-particle entry; none for the others.
[[nodiscard]] inline std::optional<std::string_view> entry_sprite_path(const EffectEntry& entry) {
  if (const auto* spr = std::get_if<entry::Spr>(&entry)) return spr->def.sprite;
  if (const auto* particle = std::get_if<entry::Particle>(&entry)) return particle->sprite;
  return std::nullopt;
}

}  // namespace kelvanor::effects::table
