// The client's customisations: texture filtering, fog distance factor,
// sound behaviour, window options, Teleport options, auras and server-timed
// walking, the "custom" section of the settings file.
//
// Owns: `CustomConfig` and its five nested records, with their stored forms.
// Plain values: main thread, inside the settings record. Reading fails only
// through the settings reader (a value of the wrong type or range).
#pragma once

#include <kelvanor/common/json_record.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace kelvanor::client::config {

// True samples smoothly, false takes the nearest texel.
struct CustomFilteringConfig {
  bool world = true;
  bool effects = true;
  bool sprites = true;
  // The sprite shader's pixel-art sharpening; only while `sprites` is true.
  bool sprite_upscale = false;

  friend bool operator==(const CustomFilteringConfig&, const CustomFilteringConfig&) = default;
};

struct CustomSoundConfig {
  // Chance in percent that an animation frame's sound cue plays; 100 or more
  // plays every cue.
  std::uint32_t act_percent = 100;
  bool stereo = true;
  bool play_when_unfocused = false;

  friend bool operator==(const CustomSoundConfig&, const CustomSoundConfig&) = default;
};

struct CustomWindowConfig {
  // Names of the windows that Escape does not close.
  std::vector<std::string> exclude_close_via_esc;
  bool wrap_item_info_title = false;

  friend bool operator==(const CustomWindowConfig&, const CustomWindowConfig&) = default;
};

struct CustomAlTeleportConfig {
  // Teleport always asks for the level to use.
  bool separate_lvl = false;
  // A destination menu offering only the random destination is answered at
  // once.
  bool skip_lvl1_menu = false;

  friend bool operator==(const CustomAlTeleportConfig&, const CustomAlTeleportConfig&) = default;
};

struct CustomSkillConfig {
  CustomAlTeleportConfig al_teleport;

  friend bool operator==(const CustomSkillConfig&, const CustomSkillConfig&) = default;
};

struct CustomConfig {
  bool boss_aura = false;
  // Units at or above this level get the level aura (bosses the boss aura).
  std::int16_t aura_level = 99;
  float fog_scale = 1.0f;
  // The old name-plate switch ("accessibility"): read so that loading can
  // carry it into the bold name plates, never written again.
  bool legacy_accessibility = false;
  bool latency_coupled_walk = false;
  CustomFilteringConfig filtering;
  CustomSoundConfig sound;
  CustomWindowConfig window;
  CustomSkillConfig skill;

  friend bool operator==(const CustomConfig&, const CustomConfig&) = default;
};

constexpr auto json_record(std::type_identity<CustomFilteringConfig>) {
  using namespace kelvanor::common::json;
  using R = CustomFilteringConfig;
  return record<R>("CustomFilteringConfig", field("world", &R::world),
                   field("effects", &R::effects), field("sprites", &R::sprites),
                   field("sprite_upscale", &R::sprite_upscale));
}

constexpr auto json_record(std::type_identity<CustomSoundConfig>) {
  using namespace kelvanor::common::json;
  using R = CustomSoundConfig;
  return record<R>("CustomSoundConfig", field("act_percent", &R::act_percent),
                   field("stereo", &R::stereo),
                   field("play_when_unfocused", &R::play_when_unfocused));
}

constexpr auto json_record(std::type_identity<CustomWindowConfig>) {
  using namespace kelvanor::common::json;
  using R = CustomWindowConfig;
  return record<R>("CustomWindowConfig", field("exclude_close_via_esc", &R::exclude_close_via_esc),
                   field("wrap_item_info_title", &R::wrap_item_info_title));
}

constexpr auto json_record(std::type_identity<CustomAlTeleportConfig>) {
  using namespace kelvanor::common::json;
  using R = CustomAlTeleportConfig;
  return record<R>("CustomAlTeleportConfig", field("separate_lvl", &R::separate_lvl),
                   field("skip_lvl1_menu", &R::skip_lvl1_menu));
}

constexpr auto json_record(std::type_identity<CustomSkillConfig>) {
  using namespace kelvanor::common::json;
  return record<CustomSkillConfig>("CustomSkillConfig",
                                   field("al_teleport", &CustomSkillConfig::al_teleport));
}

constexpr auto json_record(std::type_identity<CustomConfig>) {
  using namespace kelvanor::common::json;
  using R = CustomConfig;
  return record<R>(
      "CustomConfig", field("boss_aura", &R::boss_aura), field("aura_level", &R::aura_level),
      field("fog_scale", &R::fog_scale), read_only_field("accessibility", &R::legacy_accessibility),
      field("latency_coupled_walk", &R::latency_coupled_walk), field("filtering", &R::filtering),
      field("sound", &R::sound), field("window", &R::window), field("skill", &R::skill));
}

}  // namespace kelvanor::client::config
