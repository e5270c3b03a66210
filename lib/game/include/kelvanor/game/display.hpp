// What the world view labels and numbers: the player's display preferences,
// kept in the settings file under "display".
//
// Owns: `DisplayOptions` and its stored form (a record of six optional
// booleans, or the array of them in member order). Plain values: main
// thread, like the settings record that holds them. Reading fails only
// through the settings reader (a non-boolean, a repeated member, too many
// array elements).
#pragma once

#include <kelvanor/common/json_record.hpp>

#include <type_traits>

namespace kelvanor::game::display {

struct DisplayOptions {
  // When false, damage numbers show only for hits on or by the local
  // character.
  bool show_other_damage = true;
  // When false, only the local character's cast bar is drawn.
  bool show_other_cast_bars = true;
  bool hide_name_player = false;
  bool hide_name_monster = false;
  bool hide_name_npc = false;
  // When false, units show the reduced level aura and no boss aura.
  bool show_level_aura = true;

  friend bool operator==(const DisplayOptions&, const DisplayOptions&) = default;
};

constexpr auto json_record(std::type_identity<DisplayOptions>) {
  using namespace kelvanor::common::json;
  return record<DisplayOptions>(
      "DisplayOptions", field("show_other_damage", &DisplayOptions::show_other_damage),
      field("show_other_cast_bars", &DisplayOptions::show_other_cast_bars),
      field("hide_name_player", &DisplayOptions::hide_name_player),
      field("hide_name_monster", &DisplayOptions::hide_name_monster),
      field("hide_name_npc", &DisplayOptions::hide_name_npc),
      field("show_level_aura", &DisplayOptions::show_level_aura));
}

}  // namespace kelvanor::game::display
